import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.RaceTypes;
import kit.Stars;
import kit.TutorialStep;

/** Before the start: the race chosen, with its type and rules, and the crew that can be hired for it, each a level
	at a time. What the player cannot afford opens the currency bar's pop-up and costs nothing. **/
class PreRaceScreen extends Sprite {
	static inline var LEFT_WIDTH = 420;
	static inline var CREW_WIDTH = 500;
	/** Five rows of crew fit the panel, as many as a race of a series that starts from a grid offers. **/
	static inline var CREW_ROWS = 5;
	/** A row's height with five rows; fewer share the panel's height, up to the most. **/
	static inline var CREW_ROW = 88;
	static inline var CREW_ROW_MOST = 140;
	static inline var PANEL_HEIGHT = 500;
	static inline var CREW_TOP = 52;
	static inline var START_POSITION = 4;
	/** What each kind of crew member raises, by the kind that the game gives it. **/
	static final BOOSTS = ["speed", "speed", "XP", "grip", "grid place", "coins", "stars"];

	/** The race chosen is one of a time-limited event's, which counts outside the championships. **/
	public static var timeLimited = false;

	final menu:MainMenu;

	public function new(menu:MainMenu) {
		super();
		this.menu = menu;
		name = "prerace";
		final event:Dynamic = EventsScreen.chosen;
		Ui.title(this, "READY TO RACE", Ui.TOP);
		if (event != null)
			buildRace(event);
		buildCrew();
		if (Ui.tutorialStep() == TutorialStep.PRE_RACE_CREW)
			Ui.hint(this, "Hire crew for an edge, then start the race", Look.STAGE_WIDTH - 500 - 40, 680, 500);
		Ui.backWhileBarLocked(this);
	}

	function buildRace(event:Dynamic):Void {
		final box = new Sprite();
		final height = PANEL_HEIGHT;
		box.addChild(new Panel(LEFT_WIDTH, height));
		final width = LEFT_WIDTH - 40;
		final type = Ui.number(event.eventType);
		Ui.put(box, Ui.label(Ui.text(event.eventNameStr), width, Look.TEXT_LARGE, Look.INK, "left", true, true), 20, 20,
			"eventName");
		Ui.put(box, Ui.label(Ui.raceType(type), width, Look.TEXT, Look.ACCENT, "left", true), 20, 72, "raceType");
		Ui.put(box, Ui.label(Ui.raceRule(type), width, Look.TEXT, Look.INK), 20, 108, "raceRule");
		final laps = Ui.number(event.laps);
		final facts = type == 2 ? laps + " cars are knocked out, one a lap." : laps + (laps == 1 ? " lap" : " laps");
		if (type == RaceTypes.TIME_TRIAL)
			Ui.put(box, Ui.label(RaceTypes.targets(event.targetTimesMs), width, Look.TEXT_SMALL, Look.INK), 20, 180, "targets");
		else
			Ui.put(box, Ui.label(facts, width, Look.TEXT, Look.INK), 20, 200, "laps");
		if (Ui.offers("CBGGetTrackNameString")) {
			final track = Ui.text(Natives.call.CBGGetTrackNameString(Ui.number(event.trackID)));
			if (track != "")
				Ui.put(box, Ui.label(track, width, Look.TEXT, Look.INK_MUTED, "left", true), 20, 236, "track");
		}
		Ui.put(box, Ui.label("BEST SO FAR", width, Look.TEXT_SMALL, Look.INK_MUTED), 20, 290);
		Ui.put(box, new Stars(Ui.number(event.numStars), 3, 34), 20, 318);
		final start = new Button("btnStartRace", "START RACE", startRace, width, 84, Look.GOOD);
		Ui.put(box, start, 20, height - 104);
		Ui.put(this, box, 40, Ui.TOP + 80);
	}

	function startRace():Void {
		Ui.passTutorial(TutorialStep.PRE_RACE_CREW);
		Natives.call.CBSetMaxBoostCountOnTrackLoad(Ui.number(Natives.call.CBGetBoostCount()));
		if (timeLimited)
			Natives.call.CBExitCampaign();
		else
			Natives.call.CBEnterCampaign();
		// The race takes the car driven as it stands now, with the stages fitted since it was chosen.
		Natives.call.CBGSelectCarForRace(Natives.call.CBGGetCurrentCarId());
		Natives.call.CBStartEventRace();
		MainMenu.go(Ui.RACE_LOAD);
	}

	function buildCrew():Void {
		final data:Dynamic = Natives.call.CBGetCrewData();
		final items:Array<Dynamic> = data == null ? [] : data.arrCrewItems;
		final box = new Sprite();
		box.addChild(new Panel(CREW_WIDTH, PANEL_HEIGHT));
		Ui.put(box, Ui.label("CREW FOR THIS RACE", CREW_WIDTH - 40, Look.TEXT, Look.INK_MUTED, "left", true), 20, 16);
		final shown = Std.int(Math.min(items.length, CREW_ROWS));
		final rowHeight = shown == 0 ? CREW_ROW : Std.int(Math.min(CREW_ROW_MOST, (PANEL_HEIGHT - CREW_TOP - 12) / shown));
		for (i in 0...shown)
			Ui.put(box, crewRow(items[i], i, rowHeight), 12, CREW_TOP + i * rowHeight);
		if (items.length == 0)
			Ui.put(box, Ui.label("No crew can help in this race.", CREW_WIDTH - 40, Look.TEXT, Look.INK), 20, 60);
		// A friend, or one of the game's bots, can take the first place that is not at its top level.
		var free:Dynamic = null;
		for (item in items)
			if (free == null && Natives.call.CBIsCrewItemBought(Ui.number(item.objectId), false) != true)
				free = item;
		if (free != null && Ui.offers("CBShowFriendsList")) {
			final hooks = new CrewFriends(free, menu.refresh);
			box.addChild(hooks);
			Ui.put(box, new Button("btnFriends", "FRIENDS", hooks.openFriendsList, 150, 40), CREW_WIDTH - 162, 8);
		}
		Ui.put(this, box, Look.STAGE_WIDTH - CREW_WIDTH - 40, Ui.TOP + 80, "crew");
	}

	function crewRow(item:Dynamic, index:Int, height:Int):Sprite {
		final row = new Sprite();
		final width = CREW_WIDTH - 24;
		row.addChild(new Panel(width, height - 6, Look.PANEL_RAISED, 1.0));
		// What a row shows is five rows' height: a taller row shows it in its middle.
		final dy = Std.int((height - CREW_ROW) / 2);
		final id = Ui.number(item.objectId);
		final title = Ui.text(item.title) != "" ? Ui.text(item.title) : Ui.text(item.backGround);
		Ui.put(row, Ui.label(title.toUpperCase(), 280, Look.TEXT, Look.INK, "left", true, true), 14, dy + 6);

		final hired = Natives.call.CBHasCrewItem(id) == true;
		final atTop = Natives.call.CBIsCrewItemBought(id, false) == true;
		final startPlace = Ui.number(item.crewType) == START_POSITION;
		final what = BOOSTS[Std.int(Math.max(0, Math.min(BOOSTS.length - 1, Ui.number(item.crewType))))];
		final now = hired ? (startPlace ? "Starts " + Ui.ordinal(Ui.number(item.boostPerc)) : "+" + Ui.number(item.boostPerc) + "% " + what
			+ " now") : "Not hired";
		Ui.put(row, Ui.label(now, 280, Look.TEXT_SMALL, hired ? Look.GOOD : Look.INK_MUTED, "left", true), 14, dy + 36,
			"crewNow" + index);
		if (!atTop) {
			final next = startPlace ? "Next: starts " + Ui.ordinal(Ui.number(item.nextBoostPerc)) : "Next: +"
				+ Ui.number(item.nextBoostPerc) + "% " + what;
			Ui.put(row, Ui.label(next, 280, Look.TEXT_SMALL, Look.INK_MUTED), 14, dy + 58);
			final currency = item.isCoins ? " COINS" : " CASH";
			Ui.put(row, Ui.label(Ui.number(item.price) + currency, 160, Look.TEXT_SMALL, Look.ACCENT, "right", true), width - 176,
				dy + 6, "crewPrice" + index);
			final hire = new Button("btnHire" + index, hired ? "UPGRADE" : "HIRE", () -> {
				Natives.call.CBRetrieveCrewItem(item, true);
				menu.refresh();
			}, 160, 46);
			Ui.put(row, hire, width - 176, dy + 30);
		} else {
			Ui.put(row, Ui.label("TOP LEVEL", 160, Look.TEXT_SMALL, Look.GOOD, "right", true), width - 176, dy + 40);
		}
		return row;
	}
}
