/*
 * Sounds the beep or adds it to the newest counter; counters nest, so they must end in reverse
 * order.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace ui {

namespace {
BeepCounter* g_counter = nullptr;
}

void beep()
{
    if (g_counter)
        ++g_counter->m_count;
    else
        QApplication::beep();
}

BeepCounter::BeepCounter()
    : m_previous(g_counter)
{
    g_counter = this;
}

BeepCounter::~BeepCounter()
{
    g_counter = m_previous;
}

} // namespace ui
