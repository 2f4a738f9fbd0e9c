#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

namespace orlev {

// Asks where a new or pasted event goes on the time line: First, Last,
// Before or After the selected event. It has only an OK button and cannot be
// cancelled: Escape and closing the window leave it open, so a place is
// always chosen.
class SetEventPlaceFonster : public QDialog {
    Q_OBJECT
public:
    // The places, as the rows of PopupPlacering and the result of DoDialog.
    enum Place { First = 0, Last = 1, Before = 2, After = 3 };

    explicit SetEventPlaceFonster(QWidget* parent = nullptr);

    // Shows a new dialog and returns the chosen place. Mode 1 (no event
    // selected) offers First and Last with Last chosen; any other mode offers
    // all four with After chosen.
    static int DoDialog(int mode, QWidget* parent = nullptr);

    // The chosen row.
    int placering = 0;

    QComboBox* PopupPlacering = nullptr;
    QPushButton* PushButton1 = nullptr;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int run(int mode);
};

} // namespace orlev
