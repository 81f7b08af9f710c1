import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** The player's achievements, a page at a time: each with its title, what earns it and the cash that it pays, or
	that it is done. The achievements held once for each circuit or championship say how many are done. **/
class AchievementList extends Sprite {
	static inline var COUNT = 31;
	/** Held once for each circuit, and once for each championship. **/
	static inline var PER_CIRCUIT = 3;
	static inline var PER_CHAMPIONSHIP = 4;

	static inline var WIDTH = 960;
	static inline var HEIGHT = 672;
	static inline var LEFT = (Look.STAGE_WIDTH - WIDTH) / 2;
	static inline var TOP = 80;
	static inline var ROWS = 8;
	static inline var ROW_HEIGHT = 62;
	static inline var ROWS_TOP = 84;

	final unlocked:Array<Bool> = [];
	final done:Array<Int> = [];
	final rows = new Sprite();
	final pageLabel = new Label("", 240, Look.TEXT, Look.INK_MUTED, "center", true, true);
	final previous:Button;
	final next:Button;
	var page = 0;

	public function new(close:Void->Void) {
		super();
		name = "achievements";
		read();
		// The screen behind is shaded, so that none of its buttons seems to belong to the list.
		final shade = new Sprite();
		shade.name = "shade";
		shade.graphics.beginFill(0x000000, 0.6);
		shade.graphics.drawRect(-LEFT, -TOP, Look.STAGE_WIDTH, Look.STAGE_HEIGHT);
		shade.graphics.endFill();
		addChild(shade);
		addChild(new Panel(WIDTH, HEIGHT, Look.PANEL_RAISED, 1.0));
		put(this, new Label("ACHIEVEMENTS", 500, Look.TITLE, Look.INK, "left", true, true), 32, 12);
		var held = 0;
		for (flag in unlocked)
			if (flag)
				held++;
		put(this, new Label(held + " OF " + COUNT + " DONE", 360, Look.TEXT, Look.ACCENT, "right", true, true), WIDTH - 392, 32,
			"held");
		rows.name = "rows";
		addChild(rows);

		// Along the bottom: the two page turns, which page this is, and the way out.
		final bottom = HEIGHT - Look.BUTTON_HEIGHT - 16;
		previous = new Button("btnPrevious", "PREVIOUS", () -> turn(-1), 200);
		put(this, previous, 32, bottom);
		next = new Button("btnNext", "NEXT", () -> turn(1), 200);
		put(this, next, 32 + 200 + Look.GAP, bottom);
		put(this, pageLabel, 464, bottom + 20);
		put(this, new Button("btnCloseAchievements", "CLOSE", close, 200), WIDTH - 32 - 200, bottom);
		x = LEFT;
		y = TOP;
		show();
	}

	/** Folds the game's list, which holds an entry for each circuit and championship done, into one line each. **/
	function read():Void {
		for (id in 0...COUNT) {
			unlocked.push(false);
			done.push(0);
		}
		final list:Dynamic = Natives.call.CBGGetAchievementsListData();
		final entries:Array<Dynamic> = list == null ? [] : list.arrAchvs;
		final summarised:Array<Bool> = [for (id in 0...COUNT) false];
		for (entry in entries) {
			final id = Std.int(entry.nType);
			if (id < 0 || id >= COUNT)
				continue;
			if (entry.nTrackID != null || entry.nChampID != null)
				done[id]++;
			else {
				summarised[id] = true;
				unlocked[id] = entry.bUnlocked == true;
			}
		}
		// Without a line of its own, an achievement held for each circuit or championship is held for all of them.
		for (id in [PER_CIRCUIT, PER_CHAMPIONSHIP])
			if (!summarised[id])
				unlocked[id] = done[id] > 0;
	}

	function turn(step:Int):Void {
		page += step;
		show();
	}

	function pages():Int return Std.int((COUNT + ROWS - 1) / ROWS);

	function show():Void {
		while (rows.numChildren > 0)
			rows.removeChildAt(0);
		final first = page * ROWS;
		for (i in 0...ROWS)
			if (first + i < COUNT)
				put(rows, row(first + i), 32, ROWS_TOP + i * ROW_HEIGHT, "achievement" + i);
		pageLabel.text = "PAGE " + (page + 1) + " OF " + pages();
		previous.visible = page > 0;
		next.visible = page < pages() - 1;
	}

	function row(id:Int):Sprite {
		final line = new Sprite();
		line.addChild(new Panel(WIDTH - 64, ROW_HEIGHT - 6, Look.PANEL, 1.0));
		final params:Dynamic = Natives.call.CBGGetAchievmentParams(id);
		final title = params == null ? "" : Std.string(params.title);
		final text = params == null ? "" : Std.string(params.text);
		final cash = params == null ? 0 : Std.int(params.cashReward);
		final colour = unlocked[id] ? Look.INK : Look.INK_MUTED;
		put(line, new Label(title, 600, Look.TEXT, colour, "left", true, true), 16, 2, "title");
		put(line, new Label(text, 640, Look.TEXT_SMALL, Look.INK_MUTED, "left", false, true), 16, 30, "text");
		var state = unlocked[id] ? "DONE" : cash + " CASH";
		if (id == PER_CIRCUIT && done[id] > 0 && !unlocked[id])
			state = done[id] + (done[id] == 1 ? " CIRCUIT" : " CIRCUITS");
		if (id == PER_CHAMPIONSHIP && done[id] > 0 && !unlocked[id])
			state = done[id] + (done[id] == 1 ? " CHAMPIONSHIP" : " CHAMPIONSHIPS");
		put(line, new Label(state, 200, Look.TEXT, unlocked[id] ? Look.GOOD : Look.ACCENT, "right", true, true),
			WIDTH - 64 - 216, 14, "state");
		return line;
	}

	static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Void {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
	}
}
