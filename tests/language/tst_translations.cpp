// The translation sources against the code: tools/lupdate is run into a scratch file, and every
// .ts file must hold exactly the texts it finds. The Dutch file translates each of them but the
// few short texts that show unchanged; the other languages translate none.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// One entry of a .ts file. The context is copied in from the enclosing element; finished is true
// only when the translation element carries no type attribute, so type="unfinished" gives false.
struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

using Key = QPair<QString, QString>; // context, source

const QSet<QString> Contexts = {"MainWindow", "QSoundPressureGraph", "UIControls", "cBootloader"};

// Shown as they stand in every language.
const QSet<QString> Untranslated = {"dB", "%", "10%", "100%", "1min", "60min", "+40dB", "+110dB", "-12dB",
                                    "+12dB", "-", "Leq1", "Leq2", "Leq3", "VU-meter", "Firmware", "TextLabel",
                                    "dddd d MMMM yyyy"};

// The path is compiled in, so the test finds the sources from any working directory.
QString sourceDir()
{
    return QStringLiteral(K7_SOURCE_DIR);
}

QString translationDir()
{
    return sourceDir() + QStringLiteral("/resources/translations");
}

// Appends the entries to out in file order. On failure it returns false with the reason in error,
// and out may already hold the entries read before the fault.
bool readTs(const QString& path, QList<Message>* out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": " + file.errorString();
        return false;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // The branches rely on the order of the elements: the name comes before its messages, and
        // source before translation. The context stays in force until the next name, and an entry
        // is appended only when its translation element is met.
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = Message{context, QString(), QString(), false};
        } else if (xml.name() == QLatin1String("source")) {
            // readElementText raises an XML error on a child element, so an entry with nested
            // markup makes the whole read fail instead of yielding half a text.
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes must be taken first, because readElementText moves the reader on to
            // the end tag.
            const QStringRef type = xml.attributes().value(QLatin1String("type"));
            message.finished = type.isEmpty();
            message.translation = xml.readElementText();
            out->append(message);
        }
    }
    // The loop ends on an XML error just as it does at the end of the file; only this check tells
    // them apart.
    if (xml.hasError()) {
        *error = path + ": " + xml.errorString();
        return false;
    }
    return true;
}

// Entries with the same context and source fall together here, which lets a caller find duplicates
// by comparing the sizes.
QSet<Key> keysOf(const QList<Message>& messages)
{
    QSet<Key> keys;
    for (const Message& m : messages)
        keys.insert(Key(m.context, m.source));
    return keys;
}

QString describe(const QSet<Key>& keys)
{
    QStringList lines;
    for (const Key& k : keys)
        lines << k.first + ": \"" + k.second + "\"";
    // A QSet has no fixed order; sorting keeps the failure text the same from run to run.
    lines.sort();
    return lines.join("\n");
}

// Sorted, because a translation may move its arguments: "%1 of %2" and "%2 of %1" both give %1,
// %2. Repeats are kept, so using %1 twice differs from using it once, and "10%" gives nothing.
QStringList placeholders(const QString& text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%\\d+")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    found.sort();
    return found;
}

QStringList tsFiles()
{
    return QDir(translationDir()).entryList({QStringLiteral("K7_language_*.ts")}, QDir::Files, QDir::Name);
}

} // namespace

// Qt Test runs initTestCase first and skips the tests if it fails, so they can rely on found being
// filled. They only read it.
class tst_Translations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void filesHoldTheTextsOfTheCode_data();
    void filesHoldTheTextsOfTheCode();
    void dutchTranslatesAllButTheShortTexts();
    void otherLanguagesTranslateNothing_data();
    void otherLanguagesTranslateNothing();

private:
    QTemporaryDir scratch;
    QSet<Key> found;
};

void tst_Translations::initTestCase()
{
    QVERIFY(scratch.isValid());
    const QString probe = scratch.filePath(QStringLiteral("found.ts"));
    QProcess lupdate;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUPDATE"), QStringLiteral(K7_LUPDATE));
    lupdate.setProcessEnvironment(env);
    // With the channels merged, the failure message below also holds what the script wrote to
    // standard error.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/tools/lupdate"), probe});
    // Allows two minutes; the exit status and code are valid only once the process has finished.
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAll().constData());

    QList<Message> messages;
    QString error;
    QVERIFY2(readTs(probe, &messages, &error), qPrintable(error));
    found = keysOf(messages);
    // A run that exits normally but finds next to nothing is stopped here, before its result is
    // used as the measure for the files.
    QVERIFY(found.size() > 100);
    for (const Message& m : messages)
        QVERIFY2(Contexts.contains(m.context), qPrintable(m.context + ": \"" + m.source + "\""));
    // The data functions build their rows from this list, so a wrong folder would otherwise leave
    // them without files to test. Adding or removing a language means changing this number.
    QCOMPARE(tsFiles().size(), 12);
}

void tst_Translations::filesHoldTheTextsOfTheCode_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& f : tsFiles())
        QTest::newRow(qPrintable(f)) << f;
}

void tst_Translations::filesHoldTheTextsOfTheCode()
{
    QFETCH(QString, file);
    QList<Message> messages;
    QString error;
    QVERIFY2(readTs(translationDir() + "/" + file, &messages, &error), qPrintable(error));
    const QSet<Key> held = keysOf(messages);
    // Must be checked on the sizes, since the two set differences below cannot see a duplicate.
    QVERIFY2(held.size() == messages.size(), "a text stands twice");
    QVERIFY2(found - held == QSet<Key>(), qPrintable("not in the file (run tools/lupdate):\n" + describe(found - held)));
    QVERIFY2(held - found == QSet<Key>(), qPrintable("no longer in the code (run tools/lupdate):\n" + describe(held - found)));
}

void tst_Translations::dutchTranslatesAllButTheShortTexts()
{
    QList<Message> messages;
    QString error;
    QVERIFY2(readTs(translationDir() + "/K7_language_dutch_NL.ts", &messages, &error), qPrintable(error));
    QSet<Key> missing;
    for (const Message& m : messages) {
        // The exception holds for MainWindow alone: "dB" in another context still needs a
        // translation.
        const bool keep = m.context == QLatin1String("MainWindow") && Untranslated.contains(m.source);
        if (keep) {
            // Even a translation equal to its source fails here; such an entry has to stay empty
            // and unfinished.
            QVERIFY2(!m.finished && m.translation.isEmpty(), qPrintable("translated: \"" + m.source + "\""));
            continue;
        }
        if (!m.finished || m.translation.isEmpty()) {
            // Collected instead of failing at once, so one run names every text that still lacks
            // Dutch.
            missing.insert(Key(m.context, m.source));
            continue;
        }
        // A lost or extra placeholder would leave an argument out or show a bare %1 at run time.
        QVERIFY2(placeholders(m.translation) == placeholders(m.source), qPrintable(m.source));
        QVERIFY2(m.translation.count('\n') == m.source.count('\n'), qPrintable(m.source));
        // A text may end in a space because something is joined on behind it, so the translation
        // must agree on that.
        QVERIFY2(m.translation.endsWith(' ') == m.source.endsWith(' '), qPrintable(m.source));
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no Dutch translation:\n" + describe(missing)));
}

void tst_Translations::otherLanguagesTranslateNothing_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& f : tsFiles())
        if (f != QLatin1String("K7_language_dutch_NL.ts"))
            QTest::newRow(qPrintable(f)) << f;
}

void tst_Translations::otherLanguagesTranslateNothing()
{
    QFETCH(QString, file);
    QList<Message> messages;
    QString error;
    QVERIFY2(readTs(translationDir() + "/" + file, &messages, &error), qPrintable(error));
    // With no finished translation to load, Qt falls back to the source text, so these languages
    // show English.
    for (const Message& m : messages)
        QVERIFY2(!m.finished && m.translation.isEmpty(), qPrintable(m.context + ": \"" + m.source + "\""));
}

QTEST_MAIN(tst_Translations)
#include "tst_translations.moc"
