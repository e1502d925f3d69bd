#pragma once

#include "platform/desktop/volumes.h"

#include <QComboBox>

namespace platform {

// The drive list: the desktop's volumes, read at creation and again each time
// the list drops down.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The picked drive's mount point.
    QString drive() const { return drive_; }
    // True when text is the Drive text of one of the list's entries.
    bool lists(const QString& text) const { return findData(text) >= 0; }

    void showPopup() override;

signals:
    // The user picked another drive.
    void Change();

private:
    void fill(const QList<Volume>& volumes);
    void pick(int index);

    QString drive_;
};

} // namespace platform
