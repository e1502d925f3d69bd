#pragma once

#include "platform/window/twips.h"

#include <QCursor>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

enum class ControlKind {
    Frame,
    PictureBox,
    Image,
    HorizontalScrollBar,
    VerticalScrollBar,
    DriveListBox,
    DirListBox,
    FileListBox,
    ComboBox,
    Label,
    TextBox,
    Line,
};

inline constexpr int kNoTabIndex = -1;

// A font that a control stores; without one it takes the window's.
struct StoredFont {
    const char* face;
    double points;
    bool underline = false;
};

// A line's end points in twips, from its container's top-left corner.
struct TwipsLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// What a layout stores beside a control's place. Colours are 0x00BBGGRR.
struct ControlProperties {
    const char* caption = nullptr;
    const char* text = nullptr;
    std::optional<std::uint32_t> backColor;
    QImage (*picture)() = nullptr;
    bool stretch = false;
    QCursor (*cursor)() = nullptr;
    // A label's text colour, or a line's colour.
    std::optional<std::uint32_t> foreColor;
    std::optional<StoredFont> font;
    // A label that takes its caption's extent.
    bool autoSize = false;
    bool disabled = false;
    // A line's place, which a rectangle cannot hold, and its width in pixels.
    TwipsLine ends = {};
    int borderWidth = 1;
};

// One row of a window's layout. A container must come before the controls it
// holds; nullptr is the window's client area.
struct LayoutRow {
    const char* name;
    ControlKind kind;
    const char* container;
    TwipsRect rect;
    int tabIndex = kNoTabIndex;
    ControlProperties properties = {};
};

QColor colorFromBgr(std::uint32_t bgr);

// The controls of one window, by designer name.
class Controls {
public:
    // A name or kind that the layout does not have is a fault of the program.
    template <typename Control> Control* get(const char* name) const {
        auto* control = qobject_cast<Control*>(byName_.value(QString::fromLatin1(name)));
        if (!control)
            qFatal("layout has no control %s of that kind", name);
        return control;
    }

private:
    friend Controls buildControls(QWidget*, std::span<const LayoutRow>);
    QHash<QString, QWidget*> byName_;
};

// Builds a layout's controls on clientArea: designer names as object names,
// places in pixels, the first listed of overlapping siblings in front, the tab
// chain in tab-index order, and the focus on the first enabled control in that chain.
// A container listed after its control, or a stored property that the row's
// kind does not take, is a fault of the program and stops it.
Controls buildControls(QWidget* clientArea, std::span<const LayoutRow> layout);

} // namespace platform
