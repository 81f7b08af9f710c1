import kit.Look;

/** Where the first race's hints stand: below the HUD's top row, between the minimap and its look-back button, and
	above its countdown, driving aids and speed meter, which show while the hints do. **/
class HintBand {
	/** Below the HUD's boxes, which end 108 from the top, by its gap of 16. **/
	public static inline var TOP = 124;
	public static inline var WIDTH = 520;
	public static inline var HEIGHT = 128;
	public static inline var LEFT = (Look.STAGE_WIDTH - WIDTH) / 2;
	public static inline var BOTTOM = TOP + HEIGHT;
	/** A hint's heading, then its lines of small text. **/
	public static inline var TITLE_TOP = 12;
	public static inline var LINES_TOP = 46;
	public static inline var LINE = 26;
}
