/*
 * Places power-failure saving at 8, power-on value at 9, scaling from 10.
 */
#include "CounterSettingPage_N7600_201.h"

CCounterSettingPage_N7600_201::CCounterSettingPage_N7600_201(QWidget* parent)
    : CCounterSettingPage(Layout{8, 1642, 120, 9, 10}, parent)
{
}
