#include "core/TextMetrics.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace orlev {
namespace TextMetrics {

namespace {

// Line breaking shared by measuring and drawing.
QVector<QTextLayout*> layoutLines(const QString& text, const QFont& font, double wrapWidth,
                                  QList<QTextLayout*>& owned)
{
    QVector<QTextLayout*> layouts;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                       .split(QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                     : QTextOption::NoWrap);
    for (const QString& paragraph : paragraphs) {
        auto* layout = new QTextLayout(paragraph, font);
        owned.append(layout);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (;;) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e9);
        }
        layout->endLayout();
        layouts.append(layout);
    }
    return layouts;
}

} // namespace

QFont documentFont(const QString& family, int size, bool bold)
{
    QFont font(family);
    font.setPixelSize(size > 0 ? size : kFallbackFontSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

double lineHeight(const QFont& font)
{
    return QFontMetricsF(font).height();
}

double ascent(const QFont& font)
{
    return QFontMetricsF(font).ascent();
}

double textWidth(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : normalised.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

double textHeight(const QString& text, const QFont& font, double wrapWidth)
{
    QList<QTextLayout*> owned;
    const auto layouts = layoutLines(text, font, wrapWidth, owned);
    int lines = 0;
    for (const QTextLayout* layout : layouts)
        lines += std::max(1, layout->lineCount());
    qDeleteAll(owned);
    return lines * lineHeight(font);
}

void drawText(QPainter& painter, const QString& text, const QFont& font,
              double left, double top, double wrapWidth, double scale)
{
    if (scale <= 0)
        return;
    QList<QTextLayout*> owned;
    const auto layouts = layoutLines(text, font, wrapWidth, owned);
    painter.save();
    painter.translate(left, top);
    painter.scale(scale, scale);
    painter.setFont(font);
    const double height = lineHeight(font);
    double y = 0;
    for (QTextLayout* layout : layouts) {
        if (layout->lineCount() == 0) {
            y += height;
            continue;
        }
        for (int i = 0; i < layout->lineCount(); ++i) {
            QTextLine line = layout->lineAt(i);
            line.setPosition(QPointF(0, y));
            line.draw(&painter, QPointF(0, 0));
            y += height;
        }
    }
    painter.restore();
    qDeleteAll(owned);
}

} // namespace TextMetrics
} // namespace orlev
