import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.Stars;

/** The running event's groups of races: a tab each, the races of the one chosen with the stars won in them, and the
	start of one. A group whose time has not come yet is locked. **/
class TimeLimitedRacesScreen extends Sprite {
	static inline var WIDTH = 560;
	static inline var MARGIN = 16;
	static inline var TAB_HEIGHT = 52;
	static inline var RACE_HEIGHT = 96;

	static var shownTab = 0;

	public function new(menu:MainMenu) {
		super();
		name = "menu_tle_races";
		final id = TimeLimited.runningId();
		final data:Dynamic = id == -1 ? null : Natives.call.CBGetTimeLimitedEventData(id);
		final tabs:Array<Dynamic> = data == null ? [] : data.arrTabs;
		final box = new Sprite();
		box.addChild(new Panel(WIDTH, 600));
		Ui.put(box, Ui.label("EVENT RACES", WIDTH - 40, Look.TITLE, Look.ACCENT, "left", true, true), 20, 14);
		if (shownTab >= tabs.length)
			shownTab = 0;
		final tabWidth = tabs.length == 0 ? 0 : (WIDTH - 40 - (tabs.length - 1) * 8) / tabs.length;
		for (i in 0...tabs.length) {
			final tab = tabs[i];
			final title = Ui.text(tab.sTitle).toUpperCase() + "  " + Ui.number(tab.ownedStars);
			Ui.put(box, new Button("eventTab" + i, title, () -> {
				shownTab = i;
				menu.refresh();
			}, tabWidth, TAB_HEIGHT, i == shownTab ? Look.ACCENT : Look.INK_MUTED), 20 + i * (tabWidth + 8), 84);
		}
		if (shownTab < tabs.length)
			races(box, id, tabs[shownTab], 84 + TAB_HEIGHT + 16);
		Ui.put(this, box, MARGIN, Ui.TOP + 6);
	}

	function races(box:Sprite, id:Int, tab:Dynamic, top:Float):Void {
		final width = WIDTH - 40;
		if (tab.bTimeLocked == true) {
			Ui.put(box, Ui.label("These races open later in the event.", width, Look.TEXT, Look.INK_MUTED), 20, top, "groupLocked");
			return;
		}
		final events:Array<Dynamic> = tab.events;
		for (i in 0...events.length) {
			final race:Dynamic = Natives.call.CBGetEventData(Ui.number(events[i]));
			if (race == null)
				continue;
			final y = top + i * (RACE_HEIGHT + 8);
			final line = Ui.pressable("eventRace" + i, width, RACE_HEIGHT, Look.PANEL, () -> {
				Natives.call.CBSelectTLEEventID(id, Ui.number(race.eventID));
				EventsScreen.chosen = race;
				PreRaceScreen.timeLimited = true;
				MainMenu.go(Ui.PRE_RACE);
			});
			Ui.put(line, Ui.label(Ui.text(race.eventNameStr), width - 160, Look.TEXT, Look.INK, "left", true, true), 14, 12, "raceName");
			final type = Ui.number(race.eventType);
			final laps = Ui.number(race.laps);
			Ui.put(line, Ui.label(Ui.raceType(type) + "   " + laps + (laps == 1 ? " LAP" : " LAPS"), width - 160, Look.TEXT_SMALL, Look.INK_MUTED),
				14, 52);
			Ui.put(line, new Stars(Ui.number(race.numStars), 3, 30), width - 120, 32);
			Ui.put(box, line, 20, y);
		}
	}
}
