#include "platform/builder/formbuilder.h"

#include "platform/controls/dirlistbox.h"
#include "platform/controls/drivelistbox.h"
#include "platform/controls/filelistbox.h"
#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/picturebox.h"

#include <QComboBox>
#include <QScrollBar>

#include <algorithm>
#include <vector>

namespace platform {

QColor colorFromBgr(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

namespace {

QWidget* create(ControlKind kind) {
    switch (kind) {
    case ControlKind::Frame:
        return new Frame;
    case ControlKind::PictureBox: {
        auto* box = new PictureBox;
        box->setFocusPolicy(Qt::StrongFocus);
        return box;
    }
    case ControlKind::Image:
        return new ImageControl;
    case ControlKind::HorizontalScrollBar:
    case ControlKind::VerticalScrollBar: {
        auto* bar = new QScrollBar(kind == ControlKind::HorizontalScrollBar ? Qt::Horizontal
                                                                            : Qt::Vertical);
        bar->setFocusPolicy(Qt::StrongFocus);
        return bar;
    }
    case ControlKind::DriveListBox:
        return new DriveListBox;
    case ControlKind::DirListBox:
        return new DirListBox;
    case ControlKind::FileListBox:
        return new FileListBox;
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox;
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFocusPolicy(Qt::StrongFocus);
        return combo;
    }
    }
    return nullptr;
}

// Where a container's controls live: a picture box keeps them in its inner area.
QWidget* childArea(QWidget* container) {
    if (auto* box = qobject_cast<PictureBox*>(container))
        return box->innerArea();
    return container;
}

void applyProperties(QWidget* control, const LayoutRow& row) {
    const ControlProperties& stored = row.properties;
    if (auto* frame = qobject_cast<Frame*>(control); frame && stored.caption)
        frame->setCaption(QString::fromUtf8(stored.caption));
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && stored.text)
        combo->setEditText(QString::fromUtf8(stored.text));
    if (auto* box = qobject_cast<PictureBox*>(control)) {
        if (stored.backColor)
            box->setBackColor(colorFromBgr(*stored.backColor));
        if (stored.picture)
            box->setPicture(stored.picture());
    }
    if (auto* image = qobject_cast<ImageControl*>(control)) {
        image->setStretch(stored.stretch);
        image->setLeft(float(row.rect.left));
        image->setTop(float(row.rect.top));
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
        QWidget* container = row.container ? controls.byName_.value(row.container) : clientArea;
        if (!container)
            qFatal("layout lists %s before its container", row.name);
        QWidget* control = create(row.kind);
        control->setObjectName(QString::fromLatin1(row.name));
        control->setParent(childArea(container));
        control->setGeometry(pixelsFromTwips(row.rect));
        applyProperties(control, row);
        controls.byName_.insert(control->objectName(), control);
        if (row.tabIndex != kNoTabIndex && control->focusPolicy() != Qt::NoFocus)
            tabStops.emplace_back(row.tabIndex, control);
    }
    // Qt stacks later siblings on top; the layout puts the first listed in front.
    for (auto later = layout.rbegin(); later != layout.rend(); ++later)
        controls.byName_.value(later->name)->raise();
    std::sort(tabStops.begin(), tabStops.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        tabStops.front().second->setFocus();
    return controls;
}

} // namespace platform
