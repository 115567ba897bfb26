/*
 * Keeps a service access code as a salted hash in an INI file, checks entries against it, and
 * reads a web address from the same file. hasCode() and verifyCode() both rest on readCode(),
 * which sorts the file into no code, a damaged one or a usable one; storeCode() first asks
 * storeHindrance() whether writing can work. The paths that open the file put a FileCheck
 * inspection ahead of QSettings. The object holds nothing but the path, so the answers come from
 * the file and not from an earlier call.
 */
#include "mainwindow/servicesettings.h"

#include "mainwindow/filecheck.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QtGlobal>

namespace {

// The part before the slash becomes the section in the INI file. Renaming a key would cut off the
// values already stored under it.
const QString SaltKey = QStringLiteral("ServiceCode/Salt");
const QString HashKey = QStringLiteral("ServiceCode/Hash");
const QString IterationsKey = QStringLiteral("ServiceCode/Iterations");
const QString WebsiteKey = QStringLiteral("Maker/WebSite");

// Every byte is looked at whatever the first difference, so the time taken tells nothing.
bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // A differing bit, once set here, survives the later ORs, so zero at the end means that the
    // arrays agree throughout.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

QByteArray randomSalt()
{
    // fillRange() works in 32-bit words, so the 16 salt bytes are drawn as four of them, from the
    // operating system's generator.
    quint32 words[ServiceSettings::SaltSize / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char*>(words), int(sizeof words));
}

} // namespace

QString ServiceSettings::pathBeside(const QString& iniPath)
{
    return QFileInfo(iniPath).absolutePath() + QLatin1Char('/') + fileName();
}

QByteArray ServiceSettings::hashCode(const QString& code, const QByteArray& salt, int iterations)
{
    // The digest, the UTF-8 encoding and the length are part of the stored format: changing one
    // makes existing codes fail to verify.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                              HashSize);
}

ServiceSettings::Stored ServiceSettings::readCode(StoredCode& stored) const
{
    // Never opened unless it is a regular file of settings size: QSettings would wait on a FIFO for
    // ever, and read a huge file whole, while the Unlock button is held.
    switch (FileCheck::inspect(path_, FileCheck::MaxSettingsFileBytes)) {
    case FileCheck::Result::Missing:
        return Stored::None;
    case FileCheck::Result::NotRegular:
        qWarning("Service settings: %s cannot be read", qPrintable(path_));
        return Stored::Damaged;
    case FileCheck::Result::TooLarge:
        qWarning("Service settings: the service access code in %s is damaged", qPrintable(path_));
        return Stored::Damaged;
    case FileCheck::Result::Regular:
        break;
    }
    QSettings settings(path_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        qWarning("Service settings: %s cannot be read", qPrintable(path_));
        return Stored::Damaged;
    }
    // The hash alone decides whether a code exists. A file with just a web address has none, while
    // a hash without its salt goes on and is found damaged by the salt's length.
    if (!settings.contains(HashKey))
        return Stored::None;
    bool countOk = false;
    // fromHex() skips characters that are not hex digits, so spoilt text tends to come out short
    // and fail the size checks below. A full salt is 32 digits, a full hash 64.
    stored.salt = QByteArray::fromHex(settings.value(SaltKey).toString().toLatin1());
    stored.hash = QByteArray::fromHex(settings.value(HashKey).toString().toLatin1());
    stored.iterations = settings.value(IterationsKey).toString().toInt(&countOk);
    // This must precede any hashing: the count read from the file sets how long verifyCode() would
    // compute.
    if (!countOk || stored.iterations < MinIterations || stored.iterations > MaxIterations
        || stored.salt.size() != SaltSize || stored.hash.size() != HashSize) {
        qWarning("Service settings: the service access code in %s is damaged", qPrintable(path_));
        return Stored::Damaged;
    }
    return Stored::Present;
}

bool ServiceSettings::hasCode() const
{
    StoredCode stored;
    return readCode(stored) == Stored::Present;
}

bool ServiceSettings::verifyCode(const QString& entry) const
{
    StoredCode stored;
    switch (readCode(stored)) {
    // readCode() reports damage itself but passes over a missing code silently, so the warning for
    // that is given here.
    case Stored::None:
        qWarning("Service mode: no service access code is set up in %s", qPrintable(path_));
        return false;
    case Stored::Damaged:
        return false;
    case Stored::Present:
        break;
    }
    // The length is no secret: every code has it.
    if (entry.size() != CodeLength)
        return false;
    // The count stored with the hash is used, not the default, so codes written with another count
    // still verify.
    return equalInConstantTime(hashCode(entry, stored.salt, stored.iterations), stored.hash);
}

bool ServiceSettings::storeCode(const QString& code, int iterations) const
{
    if (code.size() != CodeLength || iterations < MinIterations || iterations > MaxIterations)
        return false;
    // Asked before the QSettings below exists, since that would already read the file.
    if (storeHindrance() != Hindrance::None)
        return false;
    const QByteArray salt = randomSalt();
    QSettings settings(path_, QSettings::IniFormat);
    settings.setValue(SaltKey, QString::fromLatin1(salt.toHex()));
    settings.setValue(HashKey, QString::fromLatin1(hashCode(code, salt, iterations).toHex()));
    settings.setValue(IterationsKey, iterations);
    // Without sync() the write could wait until the destructor, and status() would be asked before
    // a failure could show.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

ServiceSettings::Hindrance ServiceSettings::storeHindrance() const
{
    // The new file is written beside the one it replaces, and a link is followed to its end, as
    // the settings writer does it.
    QFileInfo file(path_);
    bool throughLink = false;
    // The limit ends the walk when links point at each other in a circle.
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth) {
        file.setFile(file.symLinkTarget());
        throughLink = true;
    }
    // Storing reads the old file first; one that is no settings file is left alone.
    switch (FileCheck::inspect(file.filePath(), FileCheck::MaxSettingsFileBytes)) {
    case FileCheck::Result::NotRegular:
        return Hindrance::NotAFile;
    case FileCheck::Result::TooLarge:
        return Hindrance::TooLarge;
    // A missing file is no hindrance in itself; the folder checks below decide whether it can be
    // made.
    case FileCheck::Result::Missing:
    case FileCheck::Result::Regular:
        break;
    }
    QFileInfo folder(file.absolutePath());
    if (throughLink && !folder.exists())
        return Hindrance::LinkIntoNoFolder;
    // Climbs to the nearest folder that exists: if only /a of /a/b/c is there, /a is the one that
    // must be writable. The root test stops the climb where there is no parent left.
    while (!folder.exists() && !folder.isRoot())
        folder = QFileInfo(folder.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return Hindrance::FolderNotWritable;
    if (file.exists() && !file.isWritable())
        return Hindrance::FileNotWritable;
    return Hindrance::None;
}

QUrl ServiceSettings::website() const
{
    switch (FileCheck::inspect(path_, FileCheck::MaxSettingsFileBytes)) {
    case FileCheck::Result::Missing:
        return websiteFrom(defaultWebsite());
    case FileCheck::Result::NotRegular:
    case FileCheck::Result::TooLarge:
        qWarning("Service settings: %s cannot be read", qPrintable(path_));
        return websiteFrom(defaultWebsite());
    case FileCheck::Result::Regular:
        break;
    }
    const QSettings settings(path_, QSettings::IniFormat);
    // The default stands in only for a missing entry; a stored text that is no web address gives
    // an empty QUrl.
    return websiteFrom(settings.value(WebsiteKey, defaultWebsite()).toString());
}

QUrl ServiceSettings::websiteFrom(const QString& text)
{
    // fromUserInput() gives a bare host name the http scheme, but it also accepts local paths and
    // other schemes, which the test below turns away.
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QUrl();
    return url;
}
