#pragma once

#include <QListView>

class QStringListModel;

namespace platform {

// The file list: the files of Path whose names match Pattern.
class FileListBox : public QListView {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Lists folder afresh under the current pattern; raises no Click. Throws
    // Error 76 or 70 and keeps the path when folder cannot be listed.
    void setPath(const QString& folder);

    QString pattern() const { return pattern_; }
    // Lists the current folder afresh under pattern; raises no Click.
    void setPattern(const QString& pattern);

    // The selected entry's name, empty when none is selected.
    QString fileName() const;

signals:
    // A mouse click on an entry, or a keyboard move of the selection.
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void list(const QString& folder, const QString& pattern);

    QStringListModel* names_;
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace platform
