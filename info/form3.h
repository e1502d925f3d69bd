#pragma once

#include <QWidget>

namespace platform {
class ImageControl;
class Label;
class PictureBox;
class TextBox;
} // namespace platform

namespace info {

// The about window: the author's portrait, what the program is for, the
// author's mail link and the OK picture that closes it.
class Form3 : public QWidget {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Shows the window modeless, off the task bar.
    void present();

    void Image1_Click();
    void Label1_Click();

private:
    platform::PictureBox* Picture1;
    platform::TextBox* Text1;
    platform::ImageControl* Image1;
    platform::Label* Label2;
    platform::Label* Label1;
};

} // namespace info
