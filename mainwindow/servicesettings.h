#pragma once
// The configurator's own service settings, in a file of their own beside the INI file: the service
// access code, kept only as a salted PBKDF2-HMAC-SHA256 hash, and the maker's web address. No
// widgets, so the set-up tool and the tests use it as the window does.

#include <QByteArray>
#include <QString>
#include <QUrl>

class ServiceSettings {
public:
    static constexpr int CodeLength = 12;        // characters, compared case-sensitively
    static constexpr int SaltSize = 16;
    static constexpr int HashSize = 32;
    // Qt's PBKDF2-HMAC-SHA256 manages about 550000 iterations a second on a current server core,
    // under 200000 on the same core when it is shared. Every unlock attempt holds the window for
    // as long as the hash takes, so new codes get a count well under a second. The earlier build
    // wrote 310000, and a technician's code must keep unlocking: that is the most accepted. A
    // stored count beyond it is taken as damage, as is one too weak to be worth anything.
    static constexpr int DefaultIterations = 100000;
    static constexpr int MinIterations = 1000;
    static constexpr int MaxIterations = 310000;

    static QString fileName() { return QStringLiteral("K7_service.ini"); }
    static QString defaultWebsite() { return QStringLiteral("https://www.zarvo.nl"); }
    // The settings file in the directory of the given INI file.
    static QString pathBeside(const QString& iniPath);

    explicit ServiceSettings(const QString& path) : path_(path) {}
    const QString& path() const { return path_; }

    // A complete, well-formed hash is stored.
    bool hasCode() const;
    // True only for the stored code itself; always false (with a warning) while none is stored.
    bool verifyCode(const QString& entry) const;
    // Why the file cannot be written, found without writing anything. A link is written through,
    // so what it points to is judged; a missing folder is made, in the nearest one there is, but
    // not through a link.
    enum class Hindrance {
        None,
        NotAFile,          // a directory, FIFO, device or socket
        TooLarge,          // a file larger than any settings file, which storing would read whole
        LinkIntoNoFolder,  // a link to a file in a folder that does not exist
        FolderNotWritable, // the folder takes no new file from whoever runs this
        FileNotWritable,   // the file that is there is read-only to whoever runs this
    };
    Hindrance storeHindrance() const;
    bool canStore() const { return storeHindrance() == Hindrance::None; }
    // Stores the hash of code with a fresh random salt, keeping the file's other settings. False,
    // with nothing written, if code is not CodeLength characters or storeHindrance() finds one;
    // false if writing fails all the same.
    bool storeCode(const QString& code, int iterations = DefaultIterations) const;

    // The address the web site button opens: the stored one, or the default if none is stored. An
    // empty QUrl if the stored text is no http or https address.
    QUrl website() const;
    // text parsed tolerantly; an empty QUrl unless it names an http or https address with a host.
    static QUrl websiteFrom(const QString& text);

    static QByteArray hashCode(const QString& code, const QByteArray& salt, int iterations);

private:
    struct StoredCode {
        QByteArray salt;
        QByteArray hash;
        int iterations = 0;
    };
    enum class Stored { None, Damaged, Present };
    // Reads the file once; a damaged code is reported here.
    Stored readCode(StoredCode& stored) const;

    QString path_;
};
