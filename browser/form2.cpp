#include "browser/form2.h"

namespace browser {

Form2::Form2(QWidget* parent) : QMainWindow(parent) {}

} // namespace browser
