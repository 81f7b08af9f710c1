package kit;

/** The one look of every menu: colours, faces and sizes, on the 1024 by 768 stage. **/
class Look {
	public static inline var STAGE_WIDTH = 1024;
	public static inline var STAGE_HEIGHT = 768;

	// Faces, as the game's font table names them.
	public static inline var FACE = "Arial";
	public static inline var FACE_HEAVY = "Source Sans Pro Black";

	// Colours, 0xRRGGBB.
	public static inline var INK = 0xF4F6FA;
	public static inline var INK_MUTED = 0x9AA8BC;
	public static inline var INK_DARK = 0x10151C;
	public static inline var PANEL = 0x16202C;
	public static inline var PANEL_RAISED = 0x223246;
	public static inline var ACCENT = 0xF2A81D;
	public static inline var ACCENT_PRESSED = 0xC98512;
	public static inline var GOOD = 0x4CC66B;
	public static inline var BAD = 0xE0443A;
	public static inline var PANEL_ALPHA = 0.86;

	// Text sizes, in stage pixels.
	public static inline var TEXT_SMALL = 18;
	/** The least that a line made to fit is shrunk to, before it breaks. **/
	public static inline var TEXT_LEAST = 14;
	public static inline var TEXT = 24;
	public static inline var TEXT_LARGE = 34;
	public static inline var TITLE = 52;
	public static inline var HUGE = 120;

	// Shapes.
	public static inline var CORNER = 12;
	public static inline var GAP = 16;
	public static inline var BUTTON_WIDTH = 260;
	public static inline var BUTTON_HEIGHT = 72;
	public static inline var BAR_HEIGHT = 14;

	/** Frames of a menu's show and hide animations, at 30 a second. **/
	public static inline var TRANSITION_FRAMES = 6;
}
