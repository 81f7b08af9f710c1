import boot.Natives;
import flash.display.Sprite;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;

/** The hints of a race: what each kind of race asks of the player, and in the first race how to drive. The game
	decides when each shows. **/
class Tutorial extends MenuRoot {
	static inline var WIDTH = 760;
	static inline var LINE = 36;
	/** Where a hint gives a distance, in metres, that is shown in the player's units. **/
	static inline var DISTANCE = "{distance}";
	/** The lead that wins a one-on-one race. **/
	static inline var DUEL_LEAD_METRES = 150;
	/** Feet in a metre, as the HUD converts. **/
	static inline var FEET_PER_METRE = 3.28084;
	static inline var METRIC = 0;

	static final RACE_MODES = [
		["LAP-TIME TRIAL", "Beat one of the three lap times. Your best lap counts."],
		["RACE", "Finish in the top three to win."],
		["KNOCKOUT", "The last car drops out at the end of every lap. Be the last one left."],
		["OVERTAKE", "Pass the cars before the clock runs out: every pass adds time."],
		["ONE ON ONE", "Lead your rival by " + DISTANCE + ", or cross the line first."],
		["KING OF THE HILL", "The closer to the front, the faster you score. Finish in the top three by score."],
	];

	static final KEYS = [
		"\u2190 \u2192 steer    \u2193 brake    \u2191 accelerate",
		"Esc pauses    R rewinds    C changes the camera",
	];

	final modeHint = new Sprite();
	final modeTitle = Text.label("", WIDTH - 40, Look.TEXT_LARGE, Look.ACCENT, "center", true);
	final modeText = Text.label("", WIDTH - 40, Look.TEXT, Look.INK, "center");
	final lineHint = new Sprite();

	public function new() {
		super();
		final lineWidth = HintBand.WIDTH - 40;
		final title = Text.label("FOLLOW THE RACING LINE", lineWidth, Look.TEXT, Look.ACCENT, "center", true);
		final text = Text.label("Green: flat out. Red: brake before the corner.", lineWidth, Look.TEXT_SMALL, Look.INK,
			"center");
		modeTitle.name = title.name = "title";
		modeText.name = text.name = "text";
		// The race-mode hint shows in the intro, over no HUD.
		final modeLines = [modeTitle, modeText].concat(keyLines(WIDTH - 40));
		build(modeHint, "raceModeHint", WIDTH, 30 + modeLines.length * LINE + 20, 120);
		for (i in 0...modeLines.length)
			place(modeHint, modeLines[i], 24 + i * LINE);
		// The line hint shows while the race runs, in the hints' band, clear of the HUD.
		build(lineHint, "lineHint", HintBand.WIDTH, HintBand.HEIGHT, HintBand.TOP);
		place(lineHint, title, HintBand.TITLE_TOP);
		final lines = [text].concat(keyLines(lineWidth));
		for (i in 0...lines.length)
			place(lineHint, lines[i], HintBand.LINES_TOP + i * HintBand.LINE);
		modeHint.visible = lineHint.visible = false;
	}

	public function ShowRaceModeHint(raceType:Int):Void {
		if (raceType < 0 || raceType >= RACE_MODES.length)
			return;
		modeTitle.text = RACE_MODES[raceType][0];
		modeText.text = StringTools.replace(RACE_MODES[raceType][1], DISTANCE, distance(DUEL_LEAD_METRES));
		modeHint.visible = true;
	}

	public function HideRaceModeHint():Void modeHint.visible = false;

	public function ShowLineHint():Void lineHint.visible = true;

	public function HideHint():Void lineHint.visible = false;

	/** A distance in metres or, with imperial units, in whole feet. **/
	static function distance(metres:Int):String {
		final units:Null<Float> = Natives.call.CBGGetUnitsSystem();
		return units != null && Std.int(units) != METRIC ? Std.int(metres * FEET_PER_METRE) + " ft" : metres + " m";
	}

	static function keyLines(width:Float):Array<Label> {
		return [for (line in KEYS) Text.label(line, width, Look.TEXT_SMALL, Look.INK_MUTED, "center")];
	}

	function build(hint:Sprite, name:String, width:Float, height:Float, top:Float):Void {
		hint.name = name;
		hint.addChild(new Panel(width, height));
		hint.x = (Look.STAGE_WIDTH - width) / 2;
		hint.y = top;
		addChild(hint);
	}

	static function place(hint:Sprite, line:Label, y:Float):Void {
		line.x = 20;
		line.y = y;
		hint.addChild(line);
	}
}
