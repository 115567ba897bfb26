#include "widgets/widgetmetatypes.h"

#include <QMetaType>
#include <cstdint>

void RegisterWidgetMetaTypes()
{
    // Once per program; every widget that declares such a property calls it when built.
    static const bool registered = [] {
        qRegisterMetaType<int8_t>("int8_t");
        qRegisterMetaType<uint8_t>("uint8_t");
        qRegisterMetaType<uint32_t>("uint32_t");
        return true;
    }();
    (void)registered;
}
