/*
 * Defines the view settings as plain globals with their start values.
 */
#include "screens/view_settings.h"

uint8_t HoverMenus = 0;
uint8_t FloatingTextHidden = 0;
uint32_t MainViewSetting = 1;
uint8_t StarMapAutoCenter = 1;
uint32_t StarMapKey = 0;
