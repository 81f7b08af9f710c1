import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;
import kit.Stars;

/** The races of the series last chosen: each with its type, circuit, laps and the stars won in it. A race is
	chosen by a press; a series that the car driven may not enter points to the garage and the car dealer. **/
class EventsScreen extends Sprite {
	static inline var ROW_WIDTH = 880;
	/** The rows share the height down to the tutorial's back button, between these two heights. **/
	static inline var ROW_LEAST = 78;
	static inline var ROW_MOST = 120;
	static inline var ROW_GAP = 10;
	static inline var ROWS_BOTTOM = 652;
	/** A row of this height or more has room for the race's goal under its facts. **/
	static inline var ROW_WITH_GOAL = 104;

	/** The rows' goals, which read as one set at one size. **/
	final goals:Array<Label> = [];

	/** The race chosen last, for the screen before the start. **/
	public static var chosen:Dynamic = null;

	public function new(menu:MainMenu) {
		super();
		name = "events";
		final data:Dynamic = Natives.call.CBGetBracketEventData();
		if (data == null)
			return;
		final bracketId = Ui.number(data.bracketID);
		final bracket:Dynamic = Natives.call.CBGetBracketData(bracketId);
		final preview:Dynamic = Natives.call.CBGetBracketPreviewData(bracketId);
		Ui.title(this, bracket == null ? "RACES" : Ui.text(bracket.bracketName), Ui.TOP);

		final admitted = mayEnter(preview);
		final left = (Look.STAGE_WIDTH - ROW_WIDTH) / 2;
		if (!admitted)
			showCarAdvice(preview, left);

		final events:Array<Dynamic> = data.arrEvents;
		final top = admitted ? Ui.TOP + 84 : Ui.TOP + 190;
		final height = events.length == 0 ? ROW_MOST : Std.int(Math.max(ROW_LEAST,
			Math.min(ROW_MOST, (ROWS_BOTTOM - top) / events.length - ROW_GAP)));
		for (i in 0...events.length)
			Ui.put(this, row(events[i], i, bracketId, admitted, height), left, top + i * (height + ROW_GAP));
		Label.shareSize(goals);
		Ui.backWhileBarLocked(this);
	}

	/** The car driven may race in the series. **/
	static function mayEnter(preview:Dynamic):Bool {
		if (preview == null)
			return false;
		if (preview.isOpenBracket)
			return preview.isOpenBracketForCurrentCar == true;
		final cars:Array<Dynamic> = preview.arrCars;
		for (car in cars)
			if (car.bEquipped)
				return true;
		return false;
	}

	function showCarAdvice(preview:Dynamic, left:Float):Void {
		final box = new Sprite();
		box.addChild(new Panel(ROW_WIDTH, 96, Look.PANEL_RAISED, 1.0));
		var names = "";
		var owned = false;
		final cars:Array<Dynamic> = preview == null ? [] : preview.arrCars;
		for (car in cars) {
			final summary:Dynamic = Natives.call.CBGetSidebarData(Ui.number(car.carID));
			names += (names == "" ? "" : ", ") + (summary == null ? "" : Ui.text(summary.carModel));
			owned = owned || car.bOwned == true;
		}
		final text = preview != null && preview.isOpenBracket ? "Your car is not of this series' tier." : "Race here in: " + names;
		Ui.put(box, Ui.label(text, 500, Look.TEXT, Look.INK, "left", true), 20, 16, "carAdvice");
		Ui.put(box, Ui.label(owned ? "Choose it in the garage." : "Buy one at the car dealer.", 500, Look.TEXT_SMALL,
			Look.INK_MUTED), 20, 56);
		if (owned) {
			Ui.put(box, new Button("btnToGarage", "GARAGE", () -> MainMenu.go(Ui.GARAGE), 170, 64), ROW_WIDTH - 370, 16);
		}
		Ui.put(box, new Button("btnToDealer", "DEALER", () -> {
			if (Ui.offers("CBOpenCarDealerWithBracketFilter"))
				Natives.call.CBOpenCarDealerWithBracketFilter();
			MainMenu.go(Ui.DEALER);
		}, 170, 64), ROW_WIDTH - 186, 16);
		Ui.put(this, box, left, Ui.TOP + 80);
	}

	function row(event:Dynamic, index:Int, bracketId:Int, admitted:Bool, height:Int):Sprite {
		final locked:Bool = event.locked;
		final open = admitted && !locked;
		final line = Ui.pressable("event" + index, ROW_WIDTH, height, open ? Look.PANEL : Look.PANEL_RAISED, () -> {
			if (!open)
				return;
			chosen = event;
			PreRaceScreen.timeLimited = false;
			Natives.call.CBSetLastPlayedEventASIndex(bracketId, index);
			Natives.call.CBSelectEventID(Ui.number(event.eventID));
			MainMenu.go(Ui.PRE_RACE);
		});
		final type = Ui.number(event.eventType);
		final withGoal = height >= ROW_WITH_GOAL;
		// The name and its facts, with the goal under them where the row has room, stand in the row's middle.
		final textTop = Std.int((height - (withGoal ? 96 : 66)) / 2);
		final middle = Std.int(height / 2);
		Ui.put(line, Ui.label(Std.string(index + 1), 40, Look.TEXT_LARGE, Look.ACCENT, "center", true), 12, middle - 26);
		Ui.put(line, Ui.label(Ui.text(event.eventNameStr), 520, Look.TEXT_LARGE, open ? Look.INK : Look.INK_MUTED, "left", true,
			true), 64, textTop, "name");
		final laps = Ui.number(event.laps);
		var details = Ui.raceType(type) + "   " + (type == 2 ? laps + " CARS OUT" : laps + (laps == 1 ? " LAP" : " LAPS"));
		final track = Ui.offers("CBGGetTrackNameString") ? Ui.text(Natives.call.CBGGetTrackNameString(Ui.number(event.trackID))) : "";
		if (track != "")
			details += "   " + track.toUpperCase();
		Ui.put(line, Ui.label(details, 620, Look.TEXT_SMALL, Look.INK_MUTED, "left", true, true), 64, textTop + 40, "details");
		if (withGoal) {
			final goal = Ui.label(Ui.raceRule(type), 680, Look.TEXT_SMALL, open ? Look.INK : Look.INK_MUTED, "left", false, true);
			goals.push(goal);
			Ui.put(line, goal, 64, textTop + 68, "goal");
		}
		if (locked)
			Ui.put(line, Ui.label("LOCKED", 200, Look.TEXT, Look.INK_MUTED, "right", true), ROW_WIDTH - 220, middle - 15);
		else
			Ui.put(line, new Stars(Ui.number(event.numStars), 3, 30), ROW_WIDTH - 126, middle - 15);
		return line;
	}
}
