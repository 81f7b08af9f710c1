import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** The upgrades of the current car: for each part the stages bought and the one fitted, and the next stage, bought
	now for cash or for coins as a mechanics' job that takes its time. A job under way can be finished for cash. **/
class UpgradeScreen extends Screen {
	/** A column as wide as the dealer's list, so that the car shows beside it. **/
	static inline var WIDTH = 420;
	/** Four rows from the bar down to the foot of the stage. **/
	static inline var ROW = 159;
	static inline var ROW_GAP = 8;
	static inline var LAST_STAGE = 5;
	static inline var SMALL_BUTTON = 48;
	static inline var LEFT = 16;
	/** The width inside a part's row. **/
	static inline var INNER = 364;
	static inline var ACTION_WIDTH = 176;
	static inline var ACTION_HEIGHT = 42;
	/** The two lines under the part's name: the next stage's price, and its price at once, each a small text high. **/
	static inline var FIRST_LINE_Y = 42;
	static inline var SECOND_LINE_Y = 63;
	static inline var SMALL_LINE = 21;
	/** The buttons stand the kit's gap below the second line. **/
	static inline var ACTIONS_Y = SECOND_LINE_Y + SMALL_LINE + Look.GAP;

	var focus = -1;
	var carId = -1;
	var frames = 0;
	final clocks:Array<Label> = [];
	final jobs:Array<Int> = [];
	final jobStages:Array<Int> = [];

	public function new() super("menu_upgrades");

	/** Picks out one part, 0-3. **/
	@:keep public function updateWithNewUpgradeCategory(category:Int):Void {
		focus = category;
		if (visible)
			refresh();
	}

	override function build():Void {
		clocks.resize(0);
		jobs.resize(0);
		jobStages.resize(0);
		final car:Dynamic = Natives.call.CBUpgradeGetCurrentCarAndProfileData();
		final plate = panel(Ui.LEFT_X, Ui.TOP, WIDTH, 2 * ROW_GAP + 4 * ROW, "parts");
		if (car == null || Std.int(car.carID) == -1) {
			Ui.line(plate, "NO CAR YET", Ui.PAD, 24, WIDTH - 2 * Ui.PAD, Look.TEXT_LARGE, Look.INK, true);
			return;
		}
		carId = Std.int(car.carID);
		final bought:Array<Dynamic> = car.maxUpgradesStage;
		final fitted:Array<Dynamic> = car.currUpgradeStage;
		final idle = idleMechanics();
		final hired:Dynamic = Natives.call.CBGetMechanicsCount();
		final titles = [
			for (category in 0...4)
				row(plate, category, Std.int(bought[category]), Std.int(fitted[category]), idle, Std.int(hired.mechanicsCount) > 0,
					ROW_GAP + category * ROW)
		];
		Label.shareSize(titles);
	}

	/** The part's row; returns its title. **/
	function row(plate:Sprite, category:Int, bought:Int, fitted:Int, idle:Array<Int>, anyHired:Bool, top:Float):Label {
		final line = new Sprite();
		line.addChild(new Panel(WIDTH - 24, ROW - ROW_GAP, category == focus ? Look.PANEL_RAISED : Look.PANEL, 1.0));
		Ui.put(plate, line, 12, top, "part" + category);
		final title = Ui.line(line, Ui.CATEGORIES[category], LEFT, 10, 144, Look.TEXT, category == focus ? Look.ACCENT : Look.INK,
			true, "name");

		// A stage that mechanics are still fitting is bought, and cannot be fitted by hand until they are done.
		final job:Dynamic = bought > 0 ? Natives.call.CBGetEquipingUpgrade(category, bought, carId) : null;
		final inWork = job != null && job.isAssigned == true;
		final fittable = inWork ? bought - 1 : bought;

		// The stage fitted, from none to the highest bought, at the right of the part's name.
		final upX = LEFT + INNER - SMALL_BUTTON;
		final downX = upX - SMALL_BUTTON - 36;
		Ui.line(line, "FITTED", downX - 84, 16, 80, Look.TEXT_SMALL, Look.INK_MUTED, false, null, "right");
		final down = new Button("btnFitDown", "-", () -> fit(category, fitted - 1), SMALL_BUTTON, 44);
		down.enabled = fitted > 0;
		Ui.put(line, down, downX, 6);
		Ui.line(line, Std.string(fitted), downX + SMALL_BUTTON, 14, 36, Look.TEXT, Look.INK, true,
			// Named by part and stage, so that a script can find the stage that a part wears.
			"fitted" + category + "_" + fitted, "center");
		final up = new Button("btnFitUp", "+", () -> fit(category, fitted + 1), SMALL_BUTTON, 44);
		up.enabled = fitted < fittable;
		Ui.put(line, up, upX, 6);

		if (inWork) {
			final clock = Ui.line(line, "", LEFT, FIRST_LINE_Y, INNER, Look.TEXT_SMALL, Look.GOOD, true, "jobTime" + category);
			clocks.push(clock);
			jobs.push(category);
			jobStages.push(bought);
			showClock(clock, Std.int(job.time), bought);
			final skipPrice:Int = Natives.call.CBGGetSkipMaintainTimeCashPrice(Std.int(job.time));
			Ui.put(line, new Button("btnSkip" + category, "FINISH FOR " + Ui.price(skipPrice, 1), () -> skip(category, bought),
				INNER, ACTION_HEIGHT), LEFT, ACTIONS_Y);
			return title;
		}
		if (bought >= LAST_STAGE) {
			Ui.line(line, "FULLY UPGRADED", LEFT, ACTIONS_Y + 8, INNER, Look.TEXT, Look.GOOD, true, "status", "center");
			return title;
		}
		final stage = bought + 1;
		final offer:Dynamic = Natives.call.CBGGetUpgrade(category, stage);
		final priceType = Std.int(offer.realPriceType);
		// The next stage's number tells how many are bought. The mechanics' time shows once they are at work.
		Ui.line(line, "STAGE " + stage + ": " + Ui.price(Std.int(offer.price), priceType), LEFT, FIRST_LINE_Y, INNER,
			Look.TEXT_SMALL, Ui.priceColour(priceType), true, "offer");
		Ui.line(line, "OR " + Ui.price(Std.int(offer.priceInCashFromCoins), 1) + " AT ONCE", LEFT, SECOND_LINE_Y, INNER,
			Look.TEXT_SMALL, Look.GOOD, true, "offerNow");
		if (!anyHired)
			Ui.put(line, new Button("btnHire" + category, "HIRE", () -> Natives.call.CBShowMenu(Garage.MECHANICS), ACTION_WIDTH,
				ACTION_HEIGHT), LEFT, ACTIONS_Y);
		else {
			final byMechanics = new Button("btnMechanic" + category, idle.length > 0 ? "MECHANIC" : "ALL BUSY", () -> buyByMechanics(category,
				stage, idle), ACTION_WIDTH, ACTION_HEIGHT);
			byMechanics.enabled = idle.length > 0;
			Ui.put(line, byMechanics, LEFT, ACTIONS_Y);
		}
		Ui.put(line, new Button("btnBuyNow" + category, "AT ONCE", () -> buyNow(category, stage), ACTION_WIDTH, ACTION_HEIGHT,
			Look.GOOD),
			LEFT + ACTION_WIDTH + 12, ACTIONS_Y);
		return title;
	}

	override public function tick():Void {
		var done = false;
		for (i in 0...clocks.length) {
			final job:Dynamic = Natives.call.CBGetEquipingUpgrade(jobs[i], jobStages[i], carId);
			final seconds = job == null || job.isAssigned != true ? 0 : Std.int(job.time);
			done = done || seconds <= 0;
			showClock(clocks[i], seconds, jobStages[i]);
		}
		// A job that has run its time is finished by the game within a frame; the row then shows the stage fitted.
		if (done && ++frames % Garage.FRAMES_PER_SECOND == 0)
			refresh();
	}

	function showClock(clock:Label, seconds:Int, stage:Int):Void {
		clock.text = "STAGE " + stage + ": " + Ui.duration(seconds) + " LEFT";
	}

	function idleMechanics():Array<Int> {
		final data:Dynamic = Natives.call.CBGetMechanicsData();
		final ids:Array<Int> = [];
		if (data == null)
			return ids;
		final mechanics:Array<Dynamic> = data.mechanics;
		for (m in mechanics)
			if (m.isBought == true && m.isIdle == true)
				ids.push(Std.int(m.nID));
		return ids;
	}

	function fit(category:Int, stage:Int):Void {
		Natives.call.CBEquipUpgrade(category, stage);
		focus = category;
		refresh();
	}

	function buyNow(category:Int, stage:Int):Void {
		focus = category;
		if (Natives.call.CBGBuyUpgrade(category, stage, true, true) == 0)
			refresh();
	}

	function buyByMechanics(category:Int, stage:Int, mechanics:Array<Int>):Void {
		focus = category;
		if (Natives.call.CBGBuyUpgrade(category, stage, false, mechanics, 0, false) == 0)
			refresh();
	}

	function skip(category:Int, stage:Int):Void {
		focus = category;
		if (Natives.call.CBGInstantFinishSingleMechanicUpgradeJob(carId, category, stage) == 0)
			refresh();
	}
}
