#pragma once
// The program's own fonts (ABeeZee, Reem Kufi, Graduate), loaded from its resources. The icon
// font, the Chinese font and the colour emoji font (Noto Color Emoji, which the system's fallback
// finds for the emoji in names) come from the system.

/// Registers the fonts and makes ABeeZee the body font; call after the application object exists.
void loadAppFonts();
