/*
 * Places power-failure saving at 8 and scaling from 9, without power-on value.
 */
#include "CounterSettingPage_Z3100.h"

CCounterSettingPage_Z3100::CCounterSettingPage_Z3100(QWidget* parent)
    : CCounterSettingPage(Layout{8, 3144, 100, -1, 9}, parent)
{
}
