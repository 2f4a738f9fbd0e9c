#pragma once

#include <QString>
#include <QWidget>

namespace orlev {

// The colour chooser box of the element editors and the preferences window:
// a swatch of its colour in a white, black-framed field. A mouse press opens
// the platform's colour picker; a confirmed colour replaces the box's, a
// cancelled picker changes nothing. The box never touches an element: its
// owner puts the colour in with SetFarg and reads it back with GetFarg. It
// takes no keyboard focus.
class FargValjarRuta : public QWidget {
    Q_OBJECT
public:
    explicit FargValjarRuta(QWidget* parent = nullptr);

    // The colour held, top byte included; shown at once.
    void SetFarg(quint32 colour);
    quint32 GetFarg() const { return Fargen; }

    // The prompt handed to the colour picker.
    QString PromptText = QStringLiteral("Välj färg!");

signals:
    // The pointer left the box (after a pick, when the user moves on): the
    // owner's preview shows the new colour then.
    void mouseExited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    quint32 Fargen = 0x00000000;
};

} // namespace orlev
