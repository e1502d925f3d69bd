#pragma once

#include "platform/controls/drivelistbox.h"

#include <QListWidget>
#include <QPointer>

namespace platform {

// The folder list: the current folder's ancestors from the root down, the
// current folder, then its subfolders. The user opens a folder by double-click
// or Enter.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Shows folder; raises Change before it returns when the path changes. A
    // Drive text of the linked drive list brings up that drive's current
    // folder, and throws Error 68 when the drive is not mounted or its folder
    // cannot be read. Otherwise throws 76, 70 or 75 as the folder listing does.
    // A failure raises nothing and keeps the path.
    void setPath(const QString& folder);

    // The drive list whose entries tell a drive's text from a folder's path.
    void setDriveList(DriveListBox* drives) { drives_ = drives; }

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString currentFolderOfDrive(const QString& drive) const;
    void moveTo(const QString& folder);
    void showFolder(const QString& folder);
    void open(QListWidgetItem* item);

    QString path_;
    QPointer<DriveListBox> drives_;
};

} // namespace platform
