/*
 * Turns a table of layout rows into live widgets on a window's client area. Each row is checked
 * against what its kind accepts, then made on its container, named, placed and given its stored
 * properties, in that order. The name lookup filled along the way serves later rows as they search
 * for their container, and afterwards the caller. Stacking, tab order and first focus concern
 * several controls at once, so they are settled only after the last row is built.
 */
#include "platform/builder/formbuilder.h"

#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/patternbox.h"
#include "platform/controls/picturebox.h"
#include "platform/controls/scrollbar.h"
#include "platform/controls/textbox.h"

#include <algorithm>
#include <vector>

namespace platform {

// Red sits in the lowest byte and blue in the third, so 0x00FF8000 gives red 0, green 128, blue
// 255. The top byte is ignored.
QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

// Each control is made on its container, which owns it.
QWidget* create(ControlKind kind, QWidget* parent) {
    switch (kind) {
    case ControlKind::Frame:
        return new Frame(parent);
    case ControlKind::PictureBox:
        return new PictureBox(parent);
    case ControlKind::Image:
        return new ImageControl(parent);
    case ControlKind::HorizontalScrollBar:
    case ControlKind::VerticalScrollBar:
        return new ScrollBar(
            kind == ControlKind::HorizontalScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
    case ControlKind::DriveListBox:
        return new DriveListBox(parent);
    case ControlKind::DirListBox:
        return new DirListBox(parent);
    case ControlKind::FileListBox:
        return new FileListBox(parent);
    case ControlKind::ComboBox:
        return new PatternBox(parent);
    case ControlKind::Label:
        return new Label(parent);
    case ControlKind::TextBox:
        return new TextBox(parent);
    case ControlKind::Line:
        return new Line(parent);
    }
    // Every kind returns above, so a value outside the enumeration is undefined behaviour here. A
    // new kind needs a case in this switch and in takenBy.
    Q_UNREACHABLE();
}

// The stored properties, as bits of what a kind takes.
enum Property : unsigned {
    kCaption = 1u << 0,
    kText = 1u << 1,
    kBackColor = 1u << 2,
    kPicture = 1u << 3,
    kStretch = 1u << 4,
    kCursor = 1u << 5,
    kForeColor = 1u << 6,
    kFont = 1u << 7,
    kAutoSize = 1u << 8,
    kDisabled = 1u << 9,
    kEnds = 1u << 10,
};

// Gives the set of properties a kind accepts, one bit each. It must stay in step with
// applyProperties: a bit granted here without code there to apply it would let a stored value
// vanish unnoticed.
unsigned takenBy(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return kCaption | kBackColor | kCursor;
    case ControlKind::Label:
        return kCaption | kBackColor | kCursor | kForeColor | kFont | kAutoSize;
    case ControlKind::TextBox:
        return kText | kCursor | kFont | kDisabled;
    case ControlKind::Line:
        return kForeColor | kEnds;
    case ControlKind::PictureBox:
        return kBackColor | kPicture | kCursor;
    case ControlKind::Image:
        return kPicture | kStretch | kCursor;
    case ControlKind::ComboBox:
        return kText | kCursor;
    case ControlKind::HorizontalScrollBar:
    case ControlKind::VerticalScrollBar:
    case ControlKind::DriveListBox:
    case ControlKind::DirListBox:
    case ControlKind::FileListBox:
        return kCursor;
    }
    Q_UNREACHABLE();
}

// A property that the row's kind does not take would be dropped without a word.
void refuseUntakenProperties(const LayoutRow& row) {
    const ControlProperties& stored = row.properties;
    // A property counts as given when it differs from its default in ControlProperties. A row that
    // spells out a default, such as a border width of 1, therefore passes for any kind. A changed
    // default must be changed here too.
    const struct {
        Property property;
        bool given;
        const char* name;
    } given[] = {
        {kCaption, stored.caption != nullptr, "caption"},
        {kText, stored.text != nullptr, "text"},
        {kBackColor, stored.backColor.has_value(), "back colour"},
        {kPicture, stored.picture != nullptr, "picture"},
        {kStretch, stored.stretch, "stretch"},
        {kCursor, stored.cursor != nullptr, "cursor"},
        {kForeColor, stored.foreColor.has_value(), "fore colour"},
        {kFont, stored.font.has_value(), "font"},
        {kAutoSize, stored.autoSize, "self-sizing"},
        {kDisabled, stored.disabled, "disabled state"},
        {kEnds,
         stored.ends.x1 || stored.ends.y1 || stored.ends.x2 || stored.ends.y2 ||
             stored.borderWidth != 1,
         "line's ends"},
    };
    const unsigned taken = takenBy(row.kind);
    for (const auto& property : given) {
        // A frame takes caption 1, back colour 4 and cursor 32, together 37. A stored font is bit
        // 128, and 37 & 128 is 0, so a frame row with a font stops the program.
        if (property.given && !(taken & property.property))
            qFatal("layout gives %s a %s, which its kind does not take", row.name, property.name);
    }
}

// Images keep their position in twips and place themselves from it.
void place(QWidget* control, const TwipsRect& rect) {
    const QRect pixels = pixelsFromTwips(rect);
    if (auto* image = qobject_cast<ImageControl*>(control)) {
        // The size is given in whole pixels, but the position goes over unrounded in twips.
        image->resize(pixels.size());
        image->setPosition(float(rect.left), float(rect.top));
    } else {
        control->setGeometry(pixels);
    }
}

// Where a container's controls live: a picture box keeps them in its inner area.
QWidget* childArea(QWidget* container) {
    if (auto* box = qobject_cast<PictureBox*>(container))
        return box->innerArea();
    return container;
}

QFont fontFrom(const StoredFont& stored) {
    QFont font(QString::fromUtf8(stored.face));
    font.setPointSizeF(stored.points);
    font.setUnderline(stored.underline);
    return font;
}

// Works by casting: qobject_cast gives null for a class that does not match, so a control passes
// through just the blocks meant for it. Font, enabled state and cursor are common to all widgets
// and need no cast. Nothing is reported here for a property without a block, which is why
// refuseUntakenProperties has to run first.
void applyProperties(QWidget* control, const ControlProperties& stored) {
    if (stored.font)
        control->setFont(fontFrom(*stored.font));
    control->setEnabled(!stored.disabled);
    if (auto* frame = qobject_cast<Frame*>(control)) {
        if (stored.caption)
            frame->setCaption(QString::fromUtf8(stored.caption));
        if (stored.backColor)
            frame->setBackColor(colorFromBgr(*stored.backColor));
    }
    if (auto* label = qobject_cast<Label*>(control)) {
        if (stored.foreColor)
            label->setForeColor(colorFromBgr(*stored.foreColor));
        if (stored.backColor)
            label->setBackColor(colorFromBgr(*stored.backColor));
        // Caption and self-sizing are set even when the row stores neither, so a label without a
        // caption is given an empty one.
        label->setCaption(QString::fromUtf8(stored.caption ? stored.caption : ""));
        label->setAutoSize(stored.autoSize);
    }
    if (auto* box = qobject_cast<TextBox*>(control); box && stored.text)
        box->setText(QString::fromUtf8(stored.text));
    if (auto* line = qobject_cast<Line*>(control)) {
        // The four coordinates are converted from twips one by one; the border width is in pixels
        // already and passes unchanged.
        const TwipsLine& ends = stored.ends;
        line->setEnds(QLine(pixelsFromTwips(ends.x1), pixelsFromTwips(ends.y1),
                            pixelsFromTwips(ends.x2), pixelsFromTwips(ends.y2)),
                      stored.borderWidth);
        if (stored.foreColor)
            line->setColor(colorFromBgr(*stored.foreColor));
    }
    if (auto* combo = qobject_cast<PatternBox*>(control); combo && stored.text)
        combo->setText(QString::fromUtf8(stored.text));
    if (auto* box = qobject_cast<PictureBox*>(control)) {
        if (stored.backColor)
            box->setBackColor(colorFromBgr(*stored.backColor));
        // The row holds a function, not an image, so the picture is produced only when its control
        // is built.
        if (stored.picture)
            box->setPicture(stored.picture());
    }
    if (auto* image = qobject_cast<ImageControl*>(control)) {
        image->setStretch(stored.stretch);
        if (stored.picture)
            image->setPicture(stored.picture());
    }
    if (stored.cursor)
        control->setCursor(stored.cursor());
}

} // namespace

Controls buildControls(QWidget* clientArea, std::span<const LayoutRow> layout) {
    Controls controls;
    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const LayoutRow& row : layout) {
        // The lookup gives null for a name not built yet, so a container that is listed too late
        // or misspelt ends in the fatal message below.
        QWidget* container = row.container ? controls.byName_.value(row.container) : clientArea;
        if (!container)
            qFatal("layout lists %s before its container", row.name);
        refuseUntakenProperties(row);
        QWidget* control = create(row.kind, childArea(container));
        control->setObjectName(QString::fromLatin1(row.name));
        place(control, row.rect);
        applyProperties(control, row.properties);
        // Names must be unique within a layout. Inserting a second control under the same name
        // replaces the first, which later rows, the stacking pass and the caller could then no
        // longer reach.
        controls.byName_.insert(control->objectName(), control);
        if (row.tabIndex != kNoTabIndex && control->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(row.tabIndex, control);
    }
    // A folder list tells a drive's text from a folder's path by its window's drive list.
    if (auto* drives = clientArea->findChild<DriveListBox*>())
        for (auto* folders : clientArea->findChildren<DirListBox*>())
            folders->setDriveList(drives);
    // Qt stacks later siblings on top; the layout puts the first listed in front.
    for (auto later = layout.rbegin(); later != layout.rend(); ++later)
        controls.byName_.value(later->name)->raise();
    // Only the tab index is compared, and std::sort is not stable, so controls that share an index
    // come out in no guaranteed order.
    std::sort(tabStops.begin(), tabStops.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links neighbours pair by pair: indexes 2, 0, 1 are sorted to 0, 1, 2 and linked 0 to 1, then
    // 1 to 2. With fewer than two stops there is nothing to link.
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    // A disabled control keeps its place in the chain but cannot hold the focus.
    const auto first = std::find_if(tabStops.begin(), tabStops.end(),
                                    [](const auto& stop) { return stop.second->isEnabled(); });
    // When there is no enabled stop, the focus is left as it was.
    if (first != tabStops.end())
        first->second->setFocus();
    // The result holds plain pointers to widgets owned by their Qt parents, so it must not be used
    // after those widgets are destroyed.
    return controls;
}

} // namespace platform
