// The built-in bundle as the program reaches it: every image and translation under its path,
// registered without any call from the program, stored uncompressed; the translations without
// messages leave every text in English.

#include "widgets/uicontrols.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QTranslator>
#include <QtTest>

namespace {

// Shared by two data functions. An entry added here must be a translation without messages,
// because nonDutchTranslationChangesNoText() demands an empty translator for each; dutch_NL is
// added apart, for the loading test only.
const QStringList nonDutchTranslations = {
    "english_EN", "german_DE", "french_FR", "italian_IT", "spanish_ES", "portuguese_PT",
    "polish_PL", "norwegian_NO", "swedish_SE", "danish_DK", "greek_GR",
};

// "german_DE" gives ":/translations/K7_language_german_DE.qm".
QString translationPath(const QString& language)
{
    return ":/translations/K7_language_" + language + ".qm";
}

// Counts the language changes that reach a widget.
class LanguageChangeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            ++count;
        // False lets the event go on to the widget, so counting doesn't alter what the widget
        // does.
        return false;
    }
};

} // namespace

// Qt Test runs the private slots, and pairs a test with its rows by name: the slot with the suffix
// _data fills the table that QFETCH reads, so both must be renamed together.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void imageLoadsWithItsSize_data();
    void imageLoadsWithItsSize();
    void titleBarIsAVerticalGradientAtAnyWidth();
    void iconHasSixteenColoursAtMost();
    void translationLoads_data();
    void translationLoads();
    void misspeltPathLoadsNothing_data();
    void misspeltPathLoadsNothing();
    void nonDutchTranslationChangesNoText_data();
    void nonDutchTranslationChangesNoText();
};

void ResourcesTest::imageLoadsWithItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("logo") << ":/images/zarvo-logo.png" << QSize(320, 71);
    QTest::newRow("title bar") << ":/images/title-bar.png" << QSize(1, 55);
    QTest::newRow("sub-bullet") << ":/images/subbullet.png" << QSize(9, 10);
    QTest::newRow("down arrow") << ":/images/down-arrow.png" << QSize(10, 10);
    QTest::newRow("icon") << ":/images/nlm-k7.png" << QSize(32, 32);
}

void ResourcesTest::imageLoadsWithItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    const QResource resource(path);
    QVERIFY2(resource.isValid(), qPrintable(path));
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    const QImage image(path);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
    // This is about the pixel format, not about transparent pixels: the title bar passes too,
    // though its gradient rows are fully opaque.
    QVERIFY(image.hasAlphaChannel());
}

void ResourcesTest::titleBarIsAVerticalGradientAtAnyWidth()
{
    const QImage bar = QImage(":/images/title-bar.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(bar.pixelColor(0, 0), QColor(152, 197, 221));

    // Darker and darker down to the dark blue, then a grey edge at the bottom.
    int edge = bar.height() - 1;
    // Climbs from the bottom row past the rows whose red, green and blue are equal, and stops at
    // the first coloured one. That row, the last of the gradient, is what edge holds afterwards.
    // An image that is grey throughout ends at 0 and fails the check against half the height.
    while (edge > 0) {
        const QColor c = bar.pixelColor(0, edge);
        if (c.red() != c.green() || c.green() != c.blue())
            break;
        --edge;
    }
    QVERIFY2(edge < bar.height() - 1, "no grey lower edge");
    // With the 55 rows of this image, edge starts at 54 and must end between 28 and 53.
    QVERIFY2(edge > bar.height() / 2, "grey edge too high");
    QCOMPARE(bar.pixelColor(0, edge), QColor(0, 95, 163));
    // Starts at 1 because each row is compared with the one above. Equal neighbours pass, but no
    // single channel may rise.
    for (int y = 1; y <= edge; ++y) {
        const QColor above = bar.pixelColor(0, y - 1);
        const QColor c = bar.pixelColor(0, y);
        QVERIFY2(c.red() <= above.red() && c.green() <= above.green() && c.blue() <= above.blue(),
                 qPrintable(QString("row %1 is lighter than the one above").arg(y)));
        QCOMPARE(c.alpha(), 255);
    }

    // Stretched across a window as the label does: every column shows the same gradient.
    for (int width : {2, 137, 1920}) {
        const QImage wide = bar.scaled(width, bar.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The first, middle and last columns: 0, 68 and 136 for a width of 137. The height is
        // unchanged, so smooth scaling must not mix neighbouring rows.
        for (int x : {0, width / 2, width - 1})
            for (int y = 0; y < bar.height(); ++y)
                QCOMPARE(wide.pixelColor(x, y), bar.pixelColor(0, y));
    }
}

// The desktop icon is a 16-colour image.
void ResourcesTest::iconHasSixteenColoursAtMost()
{
    const QImage icon(":/images/nlm-k7.png");
    QSet<QRgb> colours;
    // The pixel value includes alpha, so one colour at two opacities counts as two.
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // An image that failed to load has no pixels and would pass the upper limit with 0 colours;
    // this lower limit catches it.
    QVERIFY(colours.size() > 2);
}

void ResourcesTest::translationLoads_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& language : nonDutchTranslations + QStringList{"dutch_NL"})
        QTest::newRow(qPrintable(language)) << translationPath(language);
}

void ResourcesTest::translationLoads()
{
    QFETCH(QString, path);
    const QResource resource(path);
    QVERIFY(resource.isValid());
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    QTranslator translator;
    QVERIFY(translator.load(path));
}

void ResourcesTest::misspeltPathLoadsNothing_data()
{
    QTest::addColumn<QString>("path");
    // Each row differs from a bundled path in one detail, such as "dutsch" for "dutch" or an
    // underscore for the hyphen in the logo's name.
    QTest::newRow("language word") << ":/translations/K7_language_dutsch_NL.qm";
    QTest::newRow("country code") << ":/translations/K7_language_english_UK.qm";
    QTest::newRow("folder") << ":/translation/K7_language_dutch_NL.qm";
    QTest::newRow("image") << ":/images/zarvo_logo.png";
    QTest::newRow("image folder") << ":/image/title-bar.png";
}

void ResourcesTest::misspeltPathLoadsNothing()
{
    QFETCH(QString, path);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QImage(path).isNull());

    QTranslator translator;
    // load() also tries shorter names, cut at "_" and ".", so for english_UK this shows that no
    // K7_language_english.qm steps in either.
    QVERIFY(!translator.load(path));
    QVERIFY(translator.isEmpty());
}

void ResourcesTest::nonDutchTranslationChangesNoText_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& language : nonDutchTranslations)
        QTest::newRow(qPrintable(language)) << translationPath(language);
}

void ResourcesTest::nonDutchTranslationChangesNoText()
{
    QFETCH(QString, path);
    QTranslator translator;
    QVERIFY(translator.load(path));
    // Loading succeeds even though the file holds no messages, so the result of load() alone can't
    // tell whether a language has texts.
    QVERIFY(translator.isEmpty());

    QComboBox before;
    UIControls::InitTheaterCombo(&before);
    LanguageChangeCounter changes;
    // The box has no parent, which makes it a top-level widget, the kind that the application
    // tells about a new language.
    before.installEventFilter(&changes);

    QCoreApplication::installTranslator(&translator); // false for a file without messages
    // Widgets get a language change as a posted event, so the queue must run before a count of 0
    // means anything.
    QCoreApplication::processEvents();
    QCOMPARE(changes.count, 0);

    // translate() returns the source text when no installed translator knows it.
    QCOMPARE(QCoreApplication::translate("MainWindow", "Configuration"), QString("Configuration"));
    QCOMPARE(QCoreApplication::translate("cBootloader", "Update failed"), QString("Update failed"));
    // A second box, filled while the translator is installed, so a text looked up during filling
    // would show a translation if there were one.
    QComboBox after;
    UIControls::InitTheaterCombo(&after);
    QCOMPARE(after.itemText(1), QString("Orange Display"));
    // A failed check returns before this line; the translator's destructor then takes it out of
    // the application, so the next row starts without it.
    QCoreApplication::removeTranslator(&translator);
}

// Creates the application object before the tests run, which the combo boxes can't exist without.
QTEST_MAIN(ResourcesTest)
#include "tst_resources.moc"
