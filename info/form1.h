#pragma once

#include <QWidget>

namespace platform {
class ImageControl;
class Frame;
class Label;
class Line;
class WindowShow;
} // namespace platform

namespace info {

// The start window: the maker and the product in large script, the moon, the
// credits with the mail link, and the OK picture that leads on to the main
// window.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // mainWindow shows the main window, which the OK picture leads on to.
    explicit Form1(platform::WindowShow& mainWindow, QWidget* parent = nullptr);

    // Shows the window, off the task bar.
    void present();

    void Image2_Click();
    void Label5_Click();

private:
    platform::WindowShow& mainWindow_;

    platform::Frame* Frame1;
    platform::Label* Label6;
    platform::Label* Label5;
    platform::Label* Label4;
    platform::Label* Label3;
    platform::ImageControl* Image2;
    platform::Label* Label2;
    platform::Label* Label1;
    platform::ImageControl* Image1;
    platform::Line* Line4;
    platform::Line* Line3;
    platform::Line* Line2;
    platform::Line* Line1;
};

} // namespace info
