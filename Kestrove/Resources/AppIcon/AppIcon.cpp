// Draws the app's icon from its brand bullet: a scalable SVG of the same outline and PNGs at the
// sizes desktops ask the hicolor theme for. scripts/make-icon runs it.
//
//     AppIcon <icons folder>    writes <folder>/scalable/apps/kestrove.svg and <folder>/<n>x<n>/apps/kestrove.png

#include "Kestrove/Look/BrandMarks.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace kestrove::app;

constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

std::string number(double value)
{
    return QString::number(value, 'g', 6).toStdString();
}

// The same disc and letter as the bullet, on a 100-unit square; the letter's outline is taken
// from the bullet's own path, so the two never drift apart.
std::string svgIcon()
{
    const QPainterPath glyph = kGlyph(QRectF(0, 0, 100, 100));
    std::string path;
    for (int i = 0; i < glyph.elementCount(); ++i) {
        const auto element = glyph.elementAt(i);
        path += (element.isMoveTo() ? "M" : "L") + number(element.x) + " " + number(element.y) + " ";
    }
    path += "Z";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">\n"
           "  <circle cx=\"50\" cy=\"50\" r=\"50\" fill=\"#F2C43A\"/>\n"
           "  <path d=\"" + path + "\" fill=\"#111111\"/>\n"
           "</svg>\n";
}

bool writePng(const QString& folder, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintKBullet(painter, QRectF(0, 0, size, size), std::nullopt);
    }
    const QString sized = folder + QStringLiteral("/%1x%1/apps").arg(size);
    return QDir().mkpath(sized) && image.save(sized + QStringLiteral("/kestrove.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: AppIcon <icons folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder + QStringLiteral("/scalable/apps"))) return 1;
    std::ofstream(QString(folder + QStringLiteral("/scalable/apps/kestrove.svg")).toStdString()) << svgIcon();
    for (const int size : iconSizes)
        if (!writePng(folder, size)) return 1;
    return 0;
}
