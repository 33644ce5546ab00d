#pragma once
// The program's own fonts (ABeeZee, Reem Kufi, Graduate), loaded from its resources. The icon
// font and the Chinese font come from the system.

/// Registers the fonts and makes ABeeZee the body font; call after the application object exists.
void loadAppFonts();
