import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The three daily races, a tab each: the car, circuit, type and laps, the prizes of the first three places and the
	entry, and the start. The panel keeps to the stage's left edge, narrow enough to leave the showroom's car in view
	on its right. **/
class DailyScreen extends Sprite {
	static inline var WIDTH = 330;
	static inline var MARGIN = 16;
	static inline var HEIGHT = 590;
	static inline var TAB_HEIGHT = 46;
	static inline var START_HEIGHT = 64;
	static inline var COINS = 0;

	static var shownTab = 0;

	final menu:MainMenu;

	public function new(menu:MainMenu) {
		super();
		this.menu = menu;
		name = "menu_dailyRace";
		final data:Dynamic = Natives.call.CBGetDailyRaceData();
		final tabs:Array<Dynamic> = data == null ? [] : data.arrTabs;
		final box = new Sprite();
		box.addChild(new Panel(WIDTH, HEIGHT));
		Ui.put(box, Ui.label("DAILY RACES", WIDTH - 40, Look.TITLE, Look.ACCENT, "left", true, true), 20, 14);
		for (i in 0...tabs.length) {
			final tab = new Button("dailyTab" + i, Ui.text(tabs[i].tabName).toUpperCase(), () -> {
				shownTab = i;
				menu.refresh();
			}, WIDTH - 40, TAB_HEIGHT, i == shownTab ? Look.ACCENT : Look.INK_MUTED);
			Ui.put(box, tab, 20, 84 + i * (TAB_HEIGHT + 6));
		}
		if (shownTab < tabs.length)
			details(box, tabs[shownTab], 84 + tabs.length * (TAB_HEIGHT + 6) + 10);
		Ui.put(this, box, MARGIN, Ui.TOP + 6);
		Ui.backWhileBarLocked(this);
	}

	function details(box:Sprite, tab:Dynamic, top:Float):Void {
		final width = WIDTH - 40;
		final type = Ui.number(tab.eventType);
		final laps = Ui.number(tab.laps);
		Ui.put(box, Ui.label(Ui.raceType(type) + "   " + laps + (laps == 1 ? " LAP" : " LAPS"), width, Look.TEXT, Look.INK, "left",
			true, true), 20, top, "dailyRace");
		final hasCar = Ui.text(tab.carModel) != "" && Ui.number(tab.carId) > 0;
		var line = hasCar ? "In your " + Ui.text(tab.carModel) : "You need a car: buy one at the car dealer.";
		// The circuit on a line of its own, so that its name does not break.
		if (hasCar && Ui.offers("CBGGetTrackNameString")) {
			final track = Ui.text(Natives.call.CBGGetTrackNameString(Ui.number(tab.trackId)));
			if (track != "")
				line += "\nat " + track;
		}
		// The car and the circuit take two lines of the narrow panel.
		Ui.put(box, Ui.label(line, width, Look.TEXT_SMALL, Look.INK_MUTED), 20, top + 36, "dailyCar");
		Ui.put(box, Ui.label("PRIZES", width, Look.TEXT_SMALL, Look.INK_MUTED), 20, top + 92);
		final places = [["1ST", tab.rewardFirst, tab.rewardTypeFirst], ["2ND", tab.rewardSecond, tab.rewardTypeSecond],
			["3RD", tab.rewardThird, tab.rewardTypeThird]];
		for (i in 0...places.length) {
			Ui.put(box, Ui.label(places[i][0], 80, Look.TEXT, Look.INK, "left", true), 20, top + 118 + i * 32);
			Ui.put(box, Ui.label(prize(places[i][1], places[i][2]), width - 100, Look.TEXT, Look.GOOD, "left", true), 100,
				top + 118 + i * 32, "dailyPrize" + i);
		}
		final entry = Ui.number(tab.entryPrice);
		final cost = entry == 0 ? "FREE ENTRY" : "ENTRY " + prize(entry, tab.entryPriceType);
		Ui.put(box, Ui.label(cost, width, Look.TEXT, Look.INK, "left", true, true), 20, HEIGHT - 20 - START_HEIGHT - 36,
			"dailyEntry");
		final start = new Button("btnDailyStart", "RACE", () -> {
			if (Natives.call.CBStartDailyRace(shownTab) == true)
				MainMenu.go(Ui.RACE_LOAD);
			else
				menu.refresh();
		}, width, START_HEIGHT, Look.GOOD);
		start.enabled = hasCar;
		Ui.put(box, start, 20, HEIGHT - 20 - START_HEIGHT);
	}

	static function prize(amount:Dynamic, kind:Dynamic):String
		return Ui.number(amount) + (Ui.number(kind) == COINS ? " COINS" : " CASH");
}
