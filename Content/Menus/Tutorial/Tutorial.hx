import boot.Natives;
import flash.display.Sprite;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;
import kit.RaceTypes;

/** The hints of a race: what each kind of race asks of the player, and in the first race how to drive. The game
	decides when each shows. **/
class Tutorial extends MenuRoot {
	static inline var WIDTH = 760;
	static inline var LINE = 36;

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
		// The goal may take two lines.
		final keys = keyLines(WIDTH - 40);
		build(modeHint, "raceModeHint", WIDTH, 30 + (3 + keys.length) * LINE + 20, 120);
		place(modeHint, modeTitle, 24);
		place(modeHint, modeText, 24 + LINE);
		for (i in 0...keys.length)
			place(modeHint, keys[i], 24 + (3 + i) * LINE);
		// The line hint shows while the race runs, in the hints' band, clear of the HUD.
		build(lineHint, "lineHint", HintBand.WIDTH, HintBand.HEIGHT, HintBand.TOP);
		place(lineHint, title, HintBand.TITLE_TOP);
		final lines = [text].concat(keyLines(lineWidth));
		for (i in 0...lines.length)
			place(lineHint, lines[i], HintBand.LINES_TOP + i * HintBand.LINE);
		modeHint.visible = lineHint.visible = false;
	}

	public function ShowRaceModeHint(raceType:Int):Void {
		if (RaceTypes.name(raceType) == "")
			return;
		modeTitle.text = RaceTypes.name(raceType);
		modeText.text = RaceTypes.goal(raceType);
		modeHint.visible = true;
	}

	public function HideRaceModeHint():Void modeHint.visible = false;

	public function ShowLineHint():Void lineHint.visible = true;

	public function HideHint():Void lineHint.visible = false;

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
