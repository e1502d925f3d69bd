#pragma once

#include <QMainWindow>

namespace browser {

class Form2 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);
};

} // namespace browser
