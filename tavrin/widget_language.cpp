// The window's language switch.
#include "widget.h"

void Widget::on_language_change(int) {}
