#include "editing/qt_mark_tools.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace zarvex {
namespace {

// The screen resolution Qt's offscreen platform and most desktops report.
constexpr double kDefaultDpi = 96.0;
// Beyond this a glyph is larger than any frame the encoders take; Qt would still rasterise it.
constexpr int kMaxPixelSize = 4096;

QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

class TQtTextPainter : public ITextPainter {
public:
    explicit TQtTextPainter(double dpi) : dpi_(dpi) {}

    void DrawText(TBgrView frame, const std::string& text, const TMarkFont& font, int x, int y) override {
        if (text.empty() || frame.Width <= 0 || frame.Height <= 0 || x >= frame.Width || y >= frame.Height)
            return;
        if (frame.Stride >= 0) {
            // The frame's own bytes, not copied.
            QImage image(frame.Row0, frame.Width, frame.Height, static_cast<qsizetype>(frame.Stride),
                         QImage::Format_BGR888);
            Draw(image, text, font, x, y);
            return;
        }
        // QImage wants its rows top down. A bottom-up frame is painted through a top-down copy: a
        // flipping transform would render the glyphs another way, with other edges.
        QImage image(frame.Width, frame.Height, QImage::Format_BGR888);
        if (image.isNull()) throw std::runtime_error("Not enough memory for the text mark");
        const auto rowBytes = static_cast<std::size_t>(frame.Width) * 3;
        for (int row = 0; row < frame.Height; ++row)
            std::copy_n(frame.Row(row), rowBytes, image.scanLine(row));
        Draw(image, text, font, x, y);
        for (int row = 0; row < frame.Height; ++row)
            std::copy_n(image.constScanLine(row), rowBytes, frame.Row(row));
    }

private:
    void Draw(QImage& image, const std::string& text, const TMarkFont& font, int x, int y) const {
        QPainter painter(&image);
        painter.setFont(FontOf(font));
        painter.setPen(ColourOf(font.Colour));
        painter.setBrush(Qt::NoBrush);
        // Anchored at its top-left corner; the box reaches the frame's edges and cuts the rest.
        const QRect box(x, y, image.width() - x, image.height() - y);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromStdString(text));
    }

    QFont FontOf(const TMarkFont& mark) const {
        QFont font(QString::fromStdString(mark.Name));
        int pixels = FontPixelSize(mark.Size, dpi_);
        if (pixels <= 0) pixels = FontPixelSize(QGuiApplication::font().pointSizeF(), dpi_);
        font.setPixelSize(std::clamp(pixels, 1, kMaxPixelSize));
        font.setBold(mark.Bold);
        font.setItalic(mark.Italic);
        font.setUnderline(mark.Underline);
        font.setStrikeOut(mark.StrikeOut);
        return font;
    }

    double dpi_;
};

class TQtMarkImageReader : public IMarkImageReader {
public:
    void Read(const std::string& path, TBgrImage& image) override {
        // Bitmap files only, whatever the name says; the content decides, not the extension.
        QImageReader reader(QString::fromStdString(path), "bmp");
        reader.setDecideFormatFromContent(false);
        QImage read = reader.read();
        if (read.isNull())
            throw std::runtime_error("Cannot read the mark image " + path + ": " +
                                     reader.errorString().toStdString());
        read.convertTo(QImage::Format_BGR888);
        image.Resize(read.width(), read.height());
        const auto rowBytes = static_cast<std::size_t>(read.width()) * 3;
        for (int y = 0; y < read.height(); ++y)
            std::copy_n(read.constScanLine(y), rowBytes, image.Row(y));
    }
};

// For a program whose QGuiApplication is ours: Qt's notes about its surroundings (no runtime
// folder, say) are no business of the program's output; only its errors are passed on.
void OnlyQtErrors(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "Qt: %s\n", message.toLocal8Bit().constData());
}

}  // namespace

int FontPixelSize(double points, double dpi) {
    if (!(points > 0)) return 0;
    return std::max(1, static_cast<int>(std::nearbyint(std::min(points * dpi / 72.0, 1e6))));
}

struct TQtMarkTools::TImpl {
    // A QGuiApplication keeps argc and argv for its whole life.
    int argc = 3;
    char name[16] = "zarvex";
    char option[16] = "-platform";
    char platform[16] = "offscreen";
    char* argv[4] = {name, option, platform, nullptr};
    QtMessageHandler previousHandler = nullptr;
    std::unique_ptr<QGuiApplication> application;
    double dpi = kDefaultDpi;
    std::unique_ptr<TQtTextPainter> text;
    TQtMarkImageReader images;
};

TQtMarkTools::TQtMarkTools() : impl_(std::make_unique<TImpl>()) {
    if (!QCoreApplication::instance()) {
        // Qt takes the environment's locale for the C library too; the program's number texts
        // (JSON, progress, option values) must not change with it.
        const std::string locale = std::setlocale(LC_ALL, nullptr);
        impl_->previousHandler = qInstallMessageHandler(OnlyQtErrors);
        impl_->application = std::make_unique<QGuiApplication>(impl_->argc, impl_->argv);
        std::setlocale(LC_ALL, locale.c_str());
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw std::runtime_error("text marks need a QGuiApplication, and the program has a QCoreApplication");
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->logicalDotsPerInch() > 0)
        impl_->dpi = screen->logicalDotsPerInch();
    impl_->text = std::make_unique<TQtTextPainter>(impl_->dpi);
}

TQtMarkTools::~TQtMarkTools() {
    if (impl_->application) {
        impl_->application.reset();
        qInstallMessageHandler(impl_->previousHandler);
    }
}

TMarkTools TQtMarkTools::Tools() {
    return {impl_->text.get(), &impl_->images};
}

double TQtMarkTools::Dpi() const {
    return impl_->dpi;
}

}  // namespace zarvex
