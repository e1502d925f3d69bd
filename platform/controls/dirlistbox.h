#pragma once

#include <QListWidget>

namespace platform {

// The folder list: the current folder's ancestors from the root down, the
// current folder, then its subfolders. The user opens a folder by double-click
// or Enter.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Shows folder; raises Change before it returns when the path changes.
    // Throws Error 76 or 70, raises nothing and keeps the path when folder
    // cannot be opened.
    void setPath(const QString& folder);

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFolder(const QString& folder);
    void open(QListWidgetItem* item);

    QString path_;
};

} // namespace platform
