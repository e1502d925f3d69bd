#pragma once

#include <QGroupBox>

namespace platform {

// A frame with its caption set into the top edge of its border. Children are
// placed from its outer top-left corner.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);

    QString caption() const { return title(); }
    void setCaption(const QString& caption) { setTitle(caption); }
};

} // namespace platform
