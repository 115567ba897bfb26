// Draws the program's built-in images and its icon. The PNGs are committed; run this again only
// after changing a drawing, and commit what it writes:
//   k7makeimages <repo>/resources/images <repo>/packaging

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QVector>
#include <cstdio>

namespace {

// The logo, title bar and icon share these blues. The half-transparent entries of the icon's
// palette repeat DarkBlue and MidBlue as plain numbers, so a change here has to be made there too.
const QColor DarkBlue(0, 95, 163);
const QColor LightBlue(152, 197, 221);
const QColor MidBlue(0, 108, 177);
const QColor ChevronGreyBlue(92, 116, 140);
const QColor EdgeGrey(168, 168, 168);

// A new QImage holds undefined pixels, so the fill is what makes the background clear.
QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The drawings are premultiplied while PNG stores straight alpha, hence the conversion. An
// Indexed8 image goes through as it is, which keeps the icon's palette.
bool save(const QImage& image, const QString& path)
{
    const QImage straight = image.format() == QImage::Format_Indexed8
        ? image
        : image.convertToFormat(QImage::Format_ARGB32);
    if (!straight.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %dx%d\n", qPrintable(path), image.width(), image.height());
    return true;
}

// The size is in pixels, so the result does not depend on a screen's resolution; a fraction is cut
// off. If the font is not installed, Qt substitutes another and the drawings come out different.
QFont wordmarkFont(qreal pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(int(pixelSize));
    font.setBold(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// "NLM-K7" in dark blue, "K7" in the lighter menu blue, over a thin rule with the title bar's colours.
QImage logo()
{
    QImage image = transparentImage(320, 71);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QFont font = wordmarkFont(54);
    const QString left = QStringLiteral("NLM-");
    const QString right = QStringLiteral("K7");
    const QFontMetricsF metrics(font);
    const qreal baseline = 52;
    const qreal x0 = 6;

    QPainterPath leftPath;
    leftPath.addText(x0, baseline, font, left);
    QPainterPath rightPath;
    // Starts where the advance width of the first part ends, so the two paths read as one word
    // although they are filled separately.
    rightPath.addText(x0 + metrics.horizontalAdvance(left), baseline, font, right);

    p.fillPath(leftPath, DarkBlue);
    p.fillPath(rightPath, MidBlue);

    const qreal ruleRight = x0 + metrics.horizontalAdvance(left + right);
    QLinearGradient rule(x0, 0, ruleRight, 0);
    rule.setColorAt(0, DarkBlue);
    rule.setColorAt(1, LightBlue);
    p.fillRect(QRectF(x0 + 2, 60, ruleRight - x0 - 2, 4), rule);
    return image;
}

// One pixel wide, stretched across the window: the gradient runs down, the last two rows are grey.
QImage titleBar()
{
    const int height = 55;
    const int edgeRows = 2;
    // The last gradient row: 55 - 2 - 1 = 52. Row 0 is LightBlue, row 26 lies halfway (t = 0.5),
    // row 52 is DarkBlue, and rows 53 and 54 keep EdgeGrey.
    const int last = height - edgeRows - 1;
    QImage image(1, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        QColor c = EdgeGrey;
        if (y <= last) {
            const double t = double(y) / last;
            c = QColor::fromRgbF(LightBlue.redF() + t * (DarkBlue.redF() - LightBlue.redF()),
                                 LightBlue.greenF() + t * (DarkBlue.greenF() - LightBlue.greenF()),
                                 LightBlue.blueF() + t * (DarkBlue.blueF() - LightBlue.blueF()));
        }
        image.setPixelColor(0, y, c);
    }
    return image;
}

// The pen is 2 wide and so reaches 1 pixel beyond a point: a point at 1.5 leaves half a pixel
// clear, and the round cap is not cut off at the edge.
QImage chevron(int width, int height, const QVector<QPointF>& points)
{
    QImage image = transparentImage(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ChevronGreyBlue, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(points.constData(), points.size());
    return image;
}

// 32 x 32 in 16 colours: a dark blue tile with "K7" in white.
QImage icon()
{
    QImage image = transparentImage(32, 32);
    {
        // The inner block ends this painter before the image is converted below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient tile(0, 0, 0, 32);
        tile.setColorAt(0, MidBlue);
        tile.setColorAt(1, DarkBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
        p.fillRect(QRectF(5, 25, 22, 2), LightBlue);

        const QFont font = wordmarkFont(19);
        const QFontMetricsF metrics(font);
        const QString text = QStringLiteral("K7");
        QPainterPath path;
        // Centred by advance width: a text 20 wide starts at 6. The baseline at 21 lies above the
        // stripe that begins at 25.
        path.addText((32 - metrics.horizontalAdvance(text)) / 2, 21, font, text);
        p.fillPath(path, Qt::white);
    }
    QVector<QRgb> palette;
    palette << qRgba(0, 0, 0, 0) << qRgb(255, 255, 255) << DarkBlue.rgb() << MidBlue.rgb()
            << LightBlue.rgb() << qRgb(0, 78, 140) << qRgb(0, 101, 170) << qRgb(64, 140, 196)
            << qRgb(128, 176, 214) << qRgb(192, 216, 236) << qRgba(0, 95, 163, 128)
            << qRgba(0, 95, 163, 64) << qRgba(0, 108, 177, 192) << qRgb(96, 150, 200)
            << qRgb(224, 236, 246) << qRgb(32, 120, 186);
    // The palette holds straight colours, so the premultiplied alpha is undone first.
    // ThresholdDither picks the closest entry and scatters no dots over the small tile.
    return image.convertToFormat(QImage::Format_ARGB32)
        .convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to precede QGuiApplication, which picks its platform when it is built. Offscreen needs
    // no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application is built, because Qt takes the options it knows, such as
    // -platform, out of argc and argv.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <images dir> <packaging dir>\n", argv[0]);
        return 2;
    }
    const QDir images(QString::fromLocal8Bit(argv[1]));
    const QDir packaging(QString::fromLocal8Bit(argv[2]));

    bool ok = save(logo(), images.filePath(QStringLiteral("zarvo-logo.png")));
    // save() stands to the left of && so that it runs even after an earlier failure, while ok
    // stays false.
    ok = save(titleBar(), images.filePath(QStringLiteral("title-bar.png"))) && ok;
    ok = save(chevron(9, 10, {{2.5, 1.5}, {6.5, 5.0}, {2.5, 8.5}}),
              images.filePath(QStringLiteral("subbullet.png"))) && ok;
    ok = save(chevron(10, 10, {{1.5, 3.0}, {5.0, 6.5}, {8.5, 3.0}}),
              images.filePath(QStringLiteral("down-arrow.png"))) && ok;
    // The spin boxes' step buttons: the same chevron, and one pointing up.
    ok = save(chevron(10, 10, {{1.5, 7.0}, {5.0, 3.5}, {8.5, 7.0}}),
              images.filePath(QStringLiteral("up-arrow.png"))) && ok;
    ok = save(icon(), packaging.filePath(QStringLiteral("nlm-k7-configurator.png"))) && ok;
    return ok ? 0 : 1;
}
