#pragma once

#include <QString>

namespace zarvex {

// Gives a widget the object name tests find it by (the design's control name), and returns it.
template <class T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace zarvex
