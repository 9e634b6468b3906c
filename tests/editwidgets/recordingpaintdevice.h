/*
 * Keeps what a QPainter draws as lists of texts and pixmaps that can be read after painting ends.
 * The device hands the painter its one engine, and the painter reports pen changes to that engine
 * before the drawing they apply to. Other shapes are accepted and dropped. The lists grow over
 * successive paints, so a fresh device gives a fresh record.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QPen>
#include <QVector>

#include <climits>

// A paint device that records the texts and pictures painted on it, so that a test can check
// what a delegate or widget drew (rather than how it computed it).
class RecordingPaintEngine : public QPaintEngine
{
public:
    struct TextPod
    {
        QPointF position;
        QString text;
        QColor color;
        QFont font;
    };
    struct PixmapPod
    {
        QRectF target;
        QPixmap pixmap;
    };

    // Claiming every feature stops QPainter from emulating any, so calls arrive as made and
    // positions are recorded before the painter's transform.
    RecordingPaintEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        // The pen is valid to read only when flagged as changed. It is kept because a text item
        // carries its font but no colour.
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF &target, const QPixmap &pixmap, const QRectF &) override
    {
        pixmaps.append({target, pixmap});
    }
    void drawTextItem(const QPointF &position, const QTextItem &item) override
    {
        texts.append({position, item.text(), m_pen.color(), item.font()});
    }
    // Left to the base class, images and tiled pixmaps would be turned into drawPixmap() calls and
    // show up in pixmaps.
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    Type type() const override { return QPaintEngine::User; }

    // Every text drawn, joined in drawing order.
    QString allText() const
    {
        // Joined without separators, so a text that the painter split into several items reads
        // whole again.
        QString joined;
        for (const TextPod &text : texts)
            joined += text.text;
        return joined;
    }

    QVector<TextPod> texts;
    QVector<PixmapPod> pixmaps;

private:
    QPen m_pen;
};

class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(const QSize &size = QSize(400, 400))
        : m_size(size)
    {
    }
    ~RecordingPaintDevice() override = default;

    QPaintEngine *paintEngine() const override { return &m_engine; }
    RecordingPaintEngine &engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres at 96 dpi, 25.4 / 96 in whole numbers: 400 pixels give 105.
            return m_size.width() * 254 / 960;
        case PdmHeightMM:
            return m_size.height() * 254 / 960;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio in fixed point; the bare scale factor stands for 1.0.
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    // Mutable because paintEngine() is const but has to return an engine that can be written to.
    mutable RecordingPaintEngine m_engine;
};
