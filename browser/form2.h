#pragma once

#include "platform/window/windowslot.h"

#include <QMainWindow>

namespace platform {
class DirListBox;
class DriveListBox;
class FileListBox;
class Frame;
class ImageControl;
class PatternBox;
class PictureBox;
class ScrollBar;
} // namespace platform

namespace info {
class Form3;
} // namespace info

namespace browser {

// The image browser: three lists and the pattern box on the left, the
// stretched preview below them, the full-size view on the right.
class Form2 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);
    // An open about window goes with the main window.
    ~Form2() override;

    // Shows the window maximized, off the task bar.
    void present();

    void Filelistbox_Click();
    void Form2_Load();
    void Combo_Click();
    void Dirlistbox_Change();
    void Drivelistbox_Change();
    void mnuhelp_Click();
    void mnusair_Click();
    void mnusobre_Click();
    void mnuqomvelmor_Click();
    void mnuqomternax_Click();
    void HScroll_Scroll();
    void HScroll_Change();
    void VScroll_Scroll();
    void VScroll_Change();

private:
    platform::Frame* Frame2;
    platform::PictureBox* Picture1;
    platform::ImageControl* scrollpicture;
    platform::ScrollBar* HScroll;
    platform::ScrollBar* VScroll;
    platform::Frame* Frame3;
    platform::ImageControl* Image1;
    platform::Frame* Frame1;
    platform::DirListBox* Dirlistbox;
    platform::DriveListBox* Drivelistbox;
    platform::PatternBox* Combo;
    platform::FileListBox* Filelistbox;

    // The about window is shown from this window's menu only.
    platform::WindowSlot<info::Form3> aboutWindow_;
};

} // namespace browser
