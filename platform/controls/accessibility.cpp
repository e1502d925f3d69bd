/*
 * Tells Qt's accessibility layer which role some of the controls play, by way of a factory that
 * matches class names against a small table. Installing it more than once has no further effect.
 */
#include "platform/controls/accessibility.h"

#include "platform/controls/frame.h"
#include "platform/controls/imagecontrol.h"
#include "platform/controls/line.h"
#include "platform/controls/picturebox.h"

#include <QAccessibleWidget>

namespace platform {

namespace {

const struct {
    const QMetaObject* kind;
    QAccessible::Role role;
} kRoles[] = {
    {&Frame::staticMetaObject, QAccessible::Grouping},
    {&PictureBox::staticMetaObject, QAccessible::Graphic},
    {&ImageControl::staticMetaObject, QAccessible::Graphic},
    {&Line::staticMetaObject, QAccessible::Separator},
};

// Qt asks with the class name of the object and then of each of its bases.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    // Because Qt also asks for base classes, a subclass of a listed control gets its role too. A
    // null result lets Qt go on to its next candidate.
    for (const auto& entry : kRoles) {
        if (className == QLatin1String(entry.kind->className()))
            return new QAccessibleWidget(static_cast<QWidget*>(object), entry.role);
    }
    return nullptr;
}

} // namespace

void installAccessibility() {
    // The initialiser of a function-local static runs once, on the first call, so the factory is
    // registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
