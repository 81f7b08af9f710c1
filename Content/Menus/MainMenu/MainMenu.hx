import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;
import kit.ProgressBar;
import kit.TutorialStep;

/** The main menu: the home screen over the showroom, the career (championships, a series' events and the race
	start with its crew), and the daily races. The game draws its picture under the career screens where their
	markers stand, and renders the player's name plate from this movie. **/
class MainMenu extends MenuRoot {
	/** The sidebar stands at the stage's right edge, narrow enough to leave the showroom's car clear. **/
	static inline var SIDE_WIDTH = 276;
	static inline var SIDE_MARGIN = 16;
	static inline var MAX_SIDEBAR_EVENTS = 6;

	// The two screens that show the game's picture keep their marker for the life of the movie.
	final campaignEvent = new Sprite();
	final trackSelect = new Sprite();
	var screen:Sprite = null;

	// The name plate that the game draws into a texture over the showroom's car, pixel for pixel from the stage's top
	// left corner: the texture is 512 x 100 pixels, and the game stretches it over about four metres. The plate
	// stands in the middle of the texture, narrower than the car, so that it stays clear of the buttons beside it.
	static inline var PLATE_WIDTH = 512;
	static inline var PLATE_HEIGHT = 100;
	static inline var TAG_WIDTH = 384;
	static inline var TAG_LEFT = (PLATE_WIDTH - TAG_WIDTH) / 2;

	final plate = new Sprite();
	final plateName = new Label("", TAG_WIDTH - 20, 44, Look.INK, "center", true, true);
	final plateLine = new Label("", TAG_WIDTH - 20, 26, Look.ACCENT, "center", true, true);

	public function new() {
		super();
		for (holder in [campaignEvent, trackSelect]) {
			final marker = new Sprite();
			marker.name = "mc_bg_marker";
			marker.graphics.beginFill(0, 0);
			marker.graphics.drawRect(0, 0, Look.STAGE_WIDTH, Look.STAGE_HEIGHT);
			marker.graphics.endFill();
			holder.addChild(marker);
			holder.visible = false;
		}
		Ui.put(this, campaignEvent, 0, 0, "menu_campaignEvent");
		Ui.put(this, trackSelect, 0, 0, "menu_trackselect");

		Ui.put(plate, new Panel(TAG_WIDTH, PLATE_HEIGHT, Look.PANEL, 0.9), TAG_LEFT, 0);
		Ui.put(plate, plateName, TAG_LEFT + 10, 4, "plateName");
		Ui.put(plate, plateLine, TAG_LEFT + 10, 60);
		plate.visible = false;
		Ui.put(this, plate, 0, 0, "menu_playerNamePlate");
		visible = false;
	}

	override function showScreen(menuId:Int):Void {
		clearScreen();
		switch (menuId) {
			case Ui.CAREER:
				Natives.call.CBEnterCampaign();
				screen = new CareerScreen(this);
				showBackdrop(campaignEvent);
				addChild(screen);
			case Ui.EVENTS:
				Natives.call.CBEnterCampaign();
				screen = new EventsScreen(this);
				showBackdrop(campaignEvent);
				campaignEvent.addChild(screen);
			case Ui.PRE_RACE:
				screen = new PreRaceScreen(this);
				showBackdrop(trackSelect);
				trackSelect.addChild(screen);
			case Ui.DAILY:
				Natives.call.CBExitCampaign();
				screen = new DailyScreen(this);
				addChild(screen);
			case Ui.EVENT:
				Natives.call.CBExitCampaign();
				timeLimitedMode(true);
				screen = new TimeLimitedScreen(this);
				addChild(screen);
			case Ui.EVENT_RACES:
				Natives.call.CBExitCampaign();
				timeLimitedMode(true);
				screen = new TimeLimitedRacesScreen(this);
				addChild(screen);
			default:
				Natives.call.CBExitCampaign();
				timeLimitedMode(false);
				buildHome();
		}
	}

	override function hideScreen(menuId:Int):Void clearScreen();

	/** After a race of the time-limited event the game comes back to the event's screens, and otherwise home. **/
	static function timeLimitedMode(on:Bool):Void {
		if (Ui.offers("CBGSetIsInTLEMode"))
			Natives.call.CBGSetIsInTLEMode(on);
	}

	function showBackdrop(holder:Sprite):Void {
		holder.visible = true;
		// The plain screens stay above the picture. The player moves a child that it already holds.
		addChildAt(holder, 0);
	}

	function clearScreen():Void {
		if (screen != null && screen.parent != null)
			screen.parent.removeChild(screen);
		screen = null;
		campaignEvent.visible = false;
		trackSelect.visible = false;
	}

	/** Rebuilds the screen on show, as after a purchase. **/
	public function refresh():Void {
		if (currentMenu != -1)
			showScreen(currentMenu);
	}

	public static function go(menuId:Int):Void Natives.call.CBShowMenu(menuId);

	/** The platform's back button: nothing on the home screen. **/
	@:keep override public function goBack():Void {
		if (currentMenu != Ui.HOME)
			Natives.call.CBHideMenu();
	}

	// What the game calls.

	@:keep public function initMenu():Void refresh();

	@:keep public function updateTLEVisuals(ready:Bool):Void {}

	@:keep public function MenuMain_onLostServerTimeSynch():Void {}

	@:keep public function IsInBracketCarSelectState():Bool return false;

	@:keep public function SetBracketCarContext(index:Int, flag:Bool):Void {}

	@:keep public function OnCameraAnimEnd():Void {}

	@:keep public function RefreshDailyRaceMenu():Void {
		if (currentMenu == Ui.DAILY)
			refresh();
	}

	@:keep public function globalSetInfoConnectBtnNamesOnSnsLogin():Void {}

	/** The showroom's car: its type number, make and model. The plate names the model over its make. **/
	@:keep public function SetNameplateData(first:String, second:String, third:String):Void {
		final model = third == null ? "" : third;
		final make = second == null ? "" : second;
		plateName.text = model != "" ? model : make;
		plateLine.text = model != "" ? make.toUpperCase() : "";
	}

	// The home screen: where to go on the left, the player's car on the right, the showroom between.

	function buildHome():Void {
		screen = new Sprite();
		screen.name = "menu_main";
		addChild(screen);

		final left = new Sprite();
		Ui.put(screen, left, 40, Ui.TOP + 24);
		final buttons = [
			new Button("btnCareer", "CAREER", () -> {
				Ui.passTutorial(TutorialStep.HOME_SCREEN);
				go(Ui.CAREER);
			}),
			new Button("btnDaily", "DAILY RACES", () -> go(Ui.DAILY)),
			new Button("btnGarage", "GARAGE", () -> go(Ui.GARAGE)),
			new Button("btnDealer", "CAR DEALER", () -> go(Ui.DEALER)),
			new Button("btnMultiplayer", "MULTIPLAYER", () -> go(Ui.MULTIPLAYER)),
		];
		for (i in 0...buttons.length)
			Ui.put(left, buttons[i], 0, i * (Look.BUTTON_HEIGHT + Look.GAP));

		final header:Dynamic = Natives.call.CBGetMainMenuData();
		if (header != null) {
			final earned = Ui.number(header.currentStars);
			final most = Ui.number(header.maxStars);
			final box = new Sprite();
			box.addChild(new Panel(Look.BUTTON_WIDTH, 110));
			Ui.put(box, Ui.label("CAREER STARS", Look.BUTTON_WIDTH - 32, Look.TEXT_SMALL, Look.INK_MUTED), 16, 12);
			Ui.put(box, Ui.label(earned + " / " + most, Look.BUTTON_WIDTH - 32, Look.TEXT_LARGE, Look.ACCENT, "left", true),
				16, 36, "stars");
			final bar = new ProgressBar(Look.BUTTON_WIDTH - 32);
			bar.value = most > 0 ? earned / most : 0;
			Ui.put(box, bar, 16, 84);
			Ui.put(left, box, 0, buttons.length * (Look.BUTTON_HEIGHT + Look.GAP));
		}
		buildSidebar();
		// The running time-limited event, under the showroom's car and clear of the tutorial's hint on the left.
		Ui.put(screen, new TimeLimitedBanner(), 40 + Look.BUTTON_WIDTH + 84, Look.STAGE_HEIGHT - 96 - 24, "timeLimitedEvent");
		if (Ui.tutorialStep() == TutorialStep.HOME_SCREEN)
			Ui.hint(screen, "Start here: your first series waits in the career", 40,
				Ui.TOP + 24 + buttons.length * (Look.BUTTON_HEIGHT + Look.GAP) + 126,
				Look.BUTTON_WIDTH + 60);
	}

	function buildSidebar():Void {
		final side = new Sprite();
		final car:Dynamic = Natives.call.CBGetProfileAndCurrentCarData();
		final brackets:Dynamic = Natives.call.CBGetCarBracketsData();
		final carId = brackets == null ? -1 : Ui.number(brackets.carID);
		final summary:Dynamic = carId > 0 ? Natives.call.CBGetSidebarData(carId) : null;
		// The plate goes under the lines once they are laid out, as tall as they need.
		var bottom = 0.0;
		final width = SIDE_WIDTH - 32;
		Ui.put(side, Ui.label("YOUR CAR", width, Look.TEXT_SMALL, Look.INK_MUTED), 16, 14);
		if (summary == null) {
			Ui.put(side, Ui.label("No car yet: buy one at the car dealer.", width, Look.TEXT, Look.INK), 16, 44, "carModel");
			bottom = 44 + 2 * 36;
		} else {
			Ui.put(side, Ui.label(Ui.text(summary.carModel), width, Look.TEXT_LARGE, Look.INK, "left", true, true), 16, 38,
				"carModel");
			if (car != null && Ui.number(car.carId) == carId) {
				final facts = "TIER " + Ui.number(car.carTier) + "   " + Ui.number(car.carHP) + " HP   " + Ui.number(car.carYear);
				Ui.put(side, Ui.label(facts, width, Look.TEXT_SMALL, Look.ACCENT, "left", true), 16, 86);
			}
			Ui.put(side, Ui.label("RACES FOR THIS CAR", width, Look.TEXT_SMALL, Look.INK_MUTED), 16, 128);
			final events:Array<Dynamic> = summary.arrEvents;
			final shown = events == null ? 0 : Std.int(Math.min(events.length, MAX_SIDEBAR_EVENTS));
			for (i in 0...shown) {
				final y = 156 + i * 48;
				Ui.put(side, Ui.label(Ui.text(events[i].eventNameStr), width, Look.TEXT, Look.INK, "left", false, true), 16, y);
				Ui.put(side, Ui.label(Ui.raceType(Ui.number(events[i].eventType)), width, 14, Look.INK_MUTED), 16, y + 26);
			}
			bottom = 156 + shown * 48;
			if (events == null || events.length == 0) {
				Ui.put(side, Ui.label("Open series of its tier welcome it.", width, Look.TEXT, Look.INK), 16, 156);
				bottom = 156 + 2 * 36;
			} else if (events.length > shown) {
				Ui.put(side, Ui.label("and " + (events.length - shown) + " more", width, Look.TEXT_SMALL, Look.INK_MUTED), 16,
					bottom);
				bottom += 30;
			}
		}
		side.addChildAt(new Panel(SIDE_WIDTH, bottom + 12), 0);
		Ui.put(screen, side, Look.STAGE_WIDTH - SIDE_WIDTH - SIDE_MARGIN, Ui.TOP + 24, "sidebar");
		final below = Ui.TOP + 24 + bottom + 12 + Look.GAP;
		// The controls, the sound and the game's options, which a race's pause menu also offers.
		Ui.put(screen, new Button("btnSettings", "SETTINGS", () -> go(Ui.SETTINGS), SIDE_WIDTH),
			Look.STAGE_WIDTH - SIDE_WIDTH - SIDE_MARGIN, below);
		// The player's own profile, as other players see it.
		Ui.put(screen, new Button("btnPlayerProfile", "MY PROFILE", () -> {
			Natives.call.CBGSetMenuPlayerProfileMode(1);
			go(Ui.PLAYER_PROFILE);
		}, SIDE_WIDTH), Look.STAGE_WIDTH - SIDE_WIDTH - SIDE_MARGIN, below + Look.BUTTON_HEIGHT + Look.GAP);
	}
}
