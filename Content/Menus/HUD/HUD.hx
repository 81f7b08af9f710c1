import boot.Natives;
import flash.display.Sprite;
import flash.events.Event;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;
import kit.RaceTypes;

/** The head-up display of a race. The game sends it the race's values and calls it at the countdown, the pause and
	the end; its buttons drive the car through the game's callbacks. **/
class HUD extends MenuRoot {
	static inline var TOP = 16;
	/** The game draws its minimap under the movies, 138 screen pixels square at (45, 50): on a 4:3 screen it ends
		183 from the stage's left, and on a wider one further left, as the stage then stands in the screen's middle.
		The top row starts beside it. **/
	static inline var MINIMAP_RIGHT = 183;
	static inline var PLACE_WIDTH = 160;
	static inline var LAP_WIDTH = 110;
	static inline var BOX_HEIGHT = 92;
	static inline var LINE_HEIGHT = 40;
	static inline var POPUP_FRAMES = 60;
	static inline var TIME_WIDTH = 270;
	static inline var TARGETS_HEIGHT = 84;
	/** Wide enough for "10TH   999 PTS   YOU" on one line. **/
	static inline var HILL_WIDTH = 330;
	static inline var METER_WIDTH = 290;
	static inline var METER_HEIGHT = 170;
	static inline var RIVAL_HEIGHT = 26;
	static inline var RIVAL_INSET = 12;
	static inline var AID_WIDTH = 200;
	static inline var AID_HEIGHT = 56;
	/** Narrow and short enough to stand between the first race's hints and the speed meter. **/
	static inline var REWIND_WIDTH = 380;
	static inline var REWIND_HEIGHT = 96;
	/** The countdown stands in the sky over the grid, just below the top row, where no car is: the car ahead on the
		grid shows at the horizon. The first race's hints, which the game shows with the GO!, wait for it to fade. **/
	static inline var COUNTDOWN_TOP = TOP + BOX_HEIGHT;
	/** Just below the first race's hints, above the horizon. **/
	static inline var BELOW_HINTS = HintBand.BOTTOM + 8;
	/** Frames that a number of the countdown shows at full strength, then fades over. **/
	static inline var COUNTDOWN_HOLD_FRAMES = 20;
	static inline var COUNTDOWN_FADE_FRAMES = 10;

	// The race types, as the game numbers them.
	static inline var QUALIFICATION = 0;
	static inline var STANDARD = 1;
	static inline var KNOCKOUT = 2;
	static inline var OVERTAKE = 3;
	static inline var KING_OF_THE_HILL = 5;

	final controls = new Controls();
	final info = new Sprite();

	// The top row, left of the buttons: place, laps and the timers; the information line below the middle.
	final placeBox = new Sprite();
	/** One line, at one size for the whole race: the size that the race's widest place, as "20/20", fits at. **/
	final place = new Label("", PLACE_WIDTH - 20, Look.TITLE, Look.INK, "left", true, true);
	final widestPlace = new Label("", PLACE_WIDTH - 20, Look.TITLE, Look.INK, "left", true, true);
	final lapBox = new Sprite();
	final lap = new Label("", LAP_WIDTH - 20, Look.TEXT_LARGE, Look.INK, "left", true);
	final timeBox = new Sprite();
	final time = Text.label("", TIME_WIDTH, Look.TEXT_LARGE, Look.INK, "center", true);
	final lapTime = Text.label("", TIME_WIDTH, Look.TEXT, Look.INK_MUTED, "center");
	// A time trial's three target laps, under its clock.
	final targetsBox = new Sprite();
	final targetLines:Array<Label> = [];
	final infoLine = Text.label("", 600, Look.TEXT, Look.INK, "center", true);
	final overtake = Text.label("", 300, Look.TEXT, Look.INK, "center");
	final bonus = Text.label("", 300, Look.TEXT_LARGE, Look.GOOD, "center", true);

	// Right, above the pedals: the speed meter, clear of the player's car, which the chase views show at the bottom
	// centre.
	final meter = new Sprite();
	final speed = Text.label("0", 220, 96, Look.INK, "center", true);
	final gear = Text.label("N", 80, Look.TITLE, Look.ACCENT, "center", true);
	final speedUnit = Text.label("KM/H", 220, Look.TEXT_SMALL, Look.INK_MUTED, "center", true);
	final rpmBar = new Sprite();

	// The middle of the screen.
	final countdown = Text.label("", 600, Look.HUGE, Look.ACCENT, "center", true);
	final wrongWay = Text.label("WRONG WAY", 600, Look.TITLE, Look.BAD, "center", true);
	final touchToContinue = new Sprite();
	final rival = Text.label("", METER_WIDTH - RIVAL_INSET, Look.TEXT_SMALL, Look.INK, "right", true);
	// The driving aids, shown for a moment after the start; a press switches one on or off.
	final assists = new Sprite();
	final brakingAid = new Button("btnBrakingAid", "BRAKING AID", () -> Natives.call.CBSwitchBreakingAssist(),
		AID_WIDTH, AID_HEIGHT, Look.GOOD);
	final steeringAid = new Button("btnSteeringAid", "STEERING AID", () -> Natives.call.CBSwitchSteeringAssist(),
		AID_WIDTH, AID_HEIGHT, Look.GOOD);
	final schemeTutorial = new Sprite();
	// While the player rewinds: how far back the race is, and the keys.
	final rewindPanel = new Sprite();
	final rewindTime = Text.label("", REWIND_WIDTH - 40, Look.TEXT_LARGE, Look.INK, "center", true);
	final steerHint = Text.label("", HintBand.WIDTH - 40, Look.TEXT_SMALL, Look.INK, "center");
	final xpPopup = Text.label("", 600, Look.TEXT_LARGE, Look.ACCENT, "center", true);
	final hillBox = new Sprite();
	final hillLines:Array<Label> = [];
	final eliminated:Array<Label> = [];

	// Top right: pause, camera and look-back.
	final pause:Button;
	final camera:Button;
	final lookBack:HoldButton;

	var countdownFrames = 0;
	/** The game asked for the control tutorial while the countdown still showed. **/
	var schemeTutorialWaiting = false;
	var bonusShown = false;
	var xpFrames = 0;

	public function new() {
		super();
		info.name = "info";
		addChild(info);

		final placeLeft = MINIMAP_RIGHT + Look.GAP;
		final lapLeft = placeLeft + PLACE_WIDTH + Look.GAP;
		box(placeBox, "placeBox", placeLeft, PLACE_WIDTH, "POSITION", place, "place");
		box(lapBox, "lapBox", lapLeft, LAP_WIDTH, "LAP", lap, "lap");

		timeBox.name = "timeBox";
		timeBox.addChild(new Panel(TIME_WIDTH, BOX_HEIGHT));
		put(timeBox, time, 0, 10, "time");
		put(timeBox, lapTime, 0, 52, "lapTime");
		put(info, timeBox, lapLeft + LAP_WIDTH + Look.GAP, TOP);
		targetsBox.addChild(new Panel(TIME_WIDTH, TARGETS_HEIGHT));
		for (i in 0...RaceTypes.MEDALS.length) {
			final line = Text.label("", TIME_WIDTH - 20, Look.TEXT_SMALL, Look.INK, "center");
			put(targetsBox, line, 10, 8 + i * 24, "target" + i);
			targetLines.push(line);
		}
		put(info, targetsBox, timeBox.x, TOP + BOX_HEIGHT + Look.GAP / 2, "targets");
		put(info, infoLine, (Look.STAGE_WIDTH - 600) / 2, TOP + BOX_HEIGHT + Look.GAP, "infoLine");
		put(info, overtake, (Look.STAGE_WIDTH - 300) / 2, TOP + BOX_HEIGHT + Look.GAP + LINE_HEIGHT, "overtake");
		put(info, bonus, (Look.STAGE_WIDTH - 300) / 2, TOP + BOX_HEIGHT + Look.GAP + LINE_HEIGHT * 2, "bonus");

		buildMeter();
		// King of the hill: the three best scores and the player's own, ranked by score, not by the order on the road.
		hillBox.addChild(new Panel(HILL_WIDTH, 48 + 4 * LINE_HEIGHT));
		put(hillBox, new Label("SCORE RANKING", HILL_WIDTH - 24, Look.TEXT_SMALL, Look.INK_MUTED), 12, 10);
		for (i in 0...4) {
			final line = new Label("", HILL_WIDTH - 24, Look.TEXT, Look.INK, "left", true, true);
			put(hillBox, line, 12, 40 + i * LINE_HEIGHT, "hillLine" + i);
			line.visible = false;
			hillLines.push(line);
		}
		put(info, hillBox, TOP, 240, "hillBox");
		hillBox.visible = false;
		for (i in 0...4) {
			final line = Text.label("", 360, Look.TEXT_SMALL, Look.INK, "right");
			put(info, line, Look.STAGE_WIDTH - 360 - TOP, 200 + i * 30, "eliminated" + i);
			eliminated.push(line);
		}

		put(this, countdown, (Look.STAGE_WIDTH - 600) / 2, COUNTDOWN_TOP, "countdown");
		put(this, wrongWay, (Look.STAGE_WIDTH - 600) / 2, 200, "wrongWay");
		// Wide enough for the prompt on one line, as the panel is one line high.
		touchToContinue.addChild(new Panel(760, 70));
		put(touchToContinue, Text.label("TOUCH OR PRESS SPACE TO START", 720, Look.TEXT_LARGE, Look.INK, "center", true),
			20, 14);
		put(this, touchToContinue, (Look.STAGE_WIDTH - 760) / 2, 430, "touchToContinue");
		// The car behind: just above the speed meter, beside the road, clear of the player's car, which the chase views
		// show at the bottom and middle, as a long car reaches the bottom edge, and of the name plate over the car ahead.
		// On a strip of its own, as the scenery behind it changes.
		rival.addChildAt(new Panel(METER_WIDTH, RIVAL_HEIGHT), 0);
		put(info, rival, Look.STAGE_WIDTH - METER_WIDTH - Look.GAP * 2, meterTop() - RIVAL_HEIGHT - 2, "rival");
		// One above the other under the look-back button, clear of the countdown in the middle.
		assists.name = "assists";
		put(assists, brakingAid, 0, 0);
		put(assists, steeringAid, 0, AID_HEIGHT + Look.GAP);
		put(info, assists, Look.STAGE_WIDTH - AID_WIDTH - Look.GAP * 2, TOP + (Look.BUTTON_HEIGHT + Look.GAP) * 2);
		// Above the horizon, so that it is not written across the car ahead.
		put(this, xpPopup, (Look.STAGE_WIDTH - 600) / 2, BELOW_HINTS, "xpPopup");
		buildSchemeTutorial();
		buildRewindPanel();

		addChild(controls);
		pause = new Button("btnPause", "II", () -> Natives.call.CBOpenIGM(), 90, 72);
		put(this, pause, Look.STAGE_WIDTH - 90 - TOP, TOP);
		camera = new Button("btnCamera", "CAM", () -> Natives.call.CBChangeCam(), 110, 72);
		put(this, camera, Look.STAGE_WIDTH - 90 - 110 - TOP - Look.GAP, TOP);
		lookBack = new HoldButton("btnLookBack", "LOOK", 110, 72, down -> Natives.call.CBCameraLookBack(down));
		put(this, lookBack, Look.STAGE_WIDTH - 90 - 110 - TOP - Look.GAP, TOP + 72 + Look.GAP);

		for (hidden in [countdown, wrongWay, touchToContinue, rival, assists, xpPopup, schemeTutorial, bonus, rewindPanel])
			hidden.visible = false;
		addEventListener(Event.ENTER_FRAME, _ -> step());
	}

	// The HUD as a whole.

	/** The race runs again: also after a pause, which ends here. **/
	public function ShowHUD():Void {
		layOutForRaceType();
		// The units may have changed in the pause menu.
		final units:Null<Float> = Natives.call.CBGGetUnitsSystem();
		speedUnit.text = units != null && Std.int(units) != 0 ? "MPH" : "KM/H";
		info.visible = true;
		meter.visible = true;
		pause.visible = camera.visible = true;
		controls.setControlScheme();
		Natives.call.CBResetPauseFlag();
	}

	public function HideHUD():Void {
		info.visible = false;
		meter.visible = false;
		pause.visible = camera.visible = lookBack.visible = false;
		countdown.visible = false;
		schemeTutorialWaiting = false;
	}

	public function HideControls():Void {
		controls.hideAndDisableAllControlSchemes();
		pause.visible = camera.visible = false;
		lookBack.release();
		lookBack.visible = false;
	}

	public function InitCameraMode():Void {
		layOutForRaceType();
		lookBack.release();
	}

	/** Only the boxes that the race type fills: places and laps where there are places, a clock where it runs. **/
	function layOutForRaceType():Void {
		final type:Int = Natives.call.CBGetRaceType();
		placeBox.visible = lapBox.visible = type == STANDARD || type == KNOCKOUT || type == KING_OF_THE_HILL;
		timeBox.visible = type == QUALIFICATION || type == STANDARD || type == OVERTAKE;
		targetsBox.visible = type == QUALIFICATION;
	}

	public function ShowLookBackButton():Void lookBack.visible = true;

	public function HideLookBackButton():Void {
		lookBack.release();
		lookBack.visible = false;
	}

	public function toggleSpeedMeterVisibility(visible:Bool):Void meter.visible = visible;

	public function ShowTouchToContinue(show:Bool):Void touchToContinue.visible = show;

	// The countdown.

	public function Show3():Void showCountdown("3");

	public function Show2():Void showCountdown("2");

	public function Show1():Void showCountdown("1");

	public function ShowGo():Void showCountdown("GO!");

	public function HideCountDown():Void {
		countdown.visible = false;
		showWaitingSchemeTutorial();
	}

	// Speed, engine and gear.

	public function SetSpeed(value:Float):Void speed.text = Std.string(Std.int(value));

	public function SetRPM(percent:Float):Void rpmBar.scaleX = Math.max(0, Math.min(1, percent / 100));

	public function SetGear(value:Int):Void gear.text = value < 0 ? "N" : value == 0 ? "R" : Std.string(value);

	// Place, laps and times.

	public function SetPosition(position:Int, racers:Int):Void {
		widestPlace.text = racers + "/" + racers;
		place.text = position + "/" + racers;
		Label.shareSize([place, widestPlace]);
	}

	public function SetLaps(current:Int, total:Int):Void lap.text = current + "/" + total;

	public function Set2Timers(race:String, lap:String):Void {
		time.text = race;
		lapTime.text = "LAP " + lap;
	}

	/** The time left to beat the slowest target lap. **/
	public function SetTimeLeft(text:String):Void {
		time.text = text;
		lapTime.text = "LEFT FOR " + RaceTypes.MEDALS[RaceTypes.MEDALS.length - 1];
	}

	/** A time trial's target laps in ms, fastest first. **/
	public function SetTargetTimes(gold:Int, silver:Int, bronze:Int):Void {
		final times = [gold, silver, bronze];
		for (i in 0...targetLines.length)
			targetLines[i].text = times[i] > 0 ? RaceTypes.MEDALS[i] + "  " + RaceTypes.lapTime(times[i]) : "";
	}

	public function SetTimeToOvertake(text:String):Void {
		time.text = text;
		lapTime.text = "TIME TO OVERTAKE";
	}

	public function SetOvertake(done:Int, total:Int):Void overtake.text = "OVERTAKEN " + done + "/" + total;

	public function SetOvertakeTimeBonus(seconds:Int):Void {
		bonus.text = "+" + seconds + " s";
		bonus.visible = true;
	}

	public function HideOvertakeTimeBonus():Void bonus.visible = false;

	public function SetInfo(text:String):Void {
		infoLine.text = text;
		infoLine.visible = true;
	}

	/** 1: the distance to the last car; 2: the distance to the car ahead. **/
	public function SetInfoColor(kind:Int):Void infoLine.alpha = kind == 2 ? 1.0 : 0.8;

	public function HideInfo():Void infoLine.visible = false;

	/** The rewind runs; `back` says how far it has gone back. **/
	public function ShowRewind(back:String):Void {
		rewindTime.text = back;
		rewindPanel.visible = true;
	}

	public function HideRewind():Void rewindPanel.visible = false;

	public function ShowWrongWaySign():Void wrongWay.visible = true;

	public function HideWrongWaySign():Void wrongWay.visible = false;

	/** `side` from -1 to 1 tells where the car behind is; -1000 that none is near. **/
	public function SetRival(side:Float, distance:Dynamic):Void {
		rival.visible = side > -2;
		// The game gives the gap as a distance behind, with its sign; the arrow tells on which side the car comes.
		if (rival.visible)
			rival.text = "CAR BEHIND   " + (side < -0.3 ? "\u25C0 " : "") + StringTools.replace(Std.string(distance), "-", "")
				+ (side > 0.3 ? " \u25B6" : "");
	}

	public function HideRival(side:Float, distance:Dynamic):Void rival.visible = false;

	// Driving aids.

	public function SetAssists(braking:Bool, steering:Bool):Void {
		brakingAid.alpha = braking ? 1.0 : 0.3;
		steeringAid.alpha = steering ? 1.0 : 0.3;
	}

	public function ShowAssistIcons():Void assists.visible = true;

	public function instantShowAssists():Void assists.visible = true;

	public function instantHideAssists():Void assists.visible = false;

	public function HideAssistIcons():Void assists.visible = false;

	// King of the hill and eliminations.

	public function SetKingOfTheHillInfo(line:Int, rank:Int, score:Int, highlighted:Bool):Void {
		if (line < 0 || line >= hillLines.length)
			return;
		final label = hillLines[line];
		label.text = ordinal(rank) + "   " + score + (score == 1 ? " PT" : " PTS") + (highlighted ? "   YOU" : "");
		label.alpha = highlighted ? 1.0 : 0.75;
		label.visible = true;
		hillBox.visible = true;
	}

	static function ordinal(n:Int):String {
		final tens = n % 100;
		return n + (tens >= 11 && tens <= 13 ? "TH" : switch (n % 10) {
			case 1: "ST";
			case 2: "ND";
			case 3: "RD";
			default: "TH";
		});
	}

	public function SetKingOfTheHillAvatar(line:Int, avatar:String):Void {}

	public function HideKingOfTheHillInfo(line:Int):Void {
		if (line >= 0 && line < hillLines.length)
			hillLines[line].visible = false;
		var shown = false;
		for (i in 0...hillLines.length)
			shown = shown || hillLines[i].visible;
		hillBox.visible = shown;
	}

	public function SetEliminatedData(slot:Int, avatar:String, message:String, bonus:String):Void {
		if (slot < 0 || slot >= eliminated.length)
			return;
		eliminated[slot].text = message + (bonus == "" ? "" : "  " + bonus);
		eliminated[slot].visible = true;
	}

	public function HideEliminatedSlots():Void {
		for (line in eliminated)
			line.visible = false;
	}

	// Pop-ups and the control tutorial.

	/** A bonus of the race paid at once: `kind` is its reward slot, `amount` its coins. **/
	public function ShowDynamicXP(kind:Int, amount:Int):Void {
		final names = ["", "OVERTAKE", "CLEAN TURN", "IN THE LEAD", "BEST LAP"];
		final name = kind > 0 && kind < names.length ? names[kind] + "  " : "";
		xpPopup.text = name + "+" + amount + " COINS";
		xpPopup.visible = true;
		xpFrames = POPUP_FRAMES;
	}

	public function ClearDynamicXPPopUps():Void {
		xpPopup.visible = false;
		xpFrames = 0;
	}

	public function ShowControlSchemeTutorial():Void {
		// Only the buttons and the wheel are drawn on the screen; the tilt schemes steer with the arrows alone.
		steerHint.text = switch (Natives.call.CBGetControlScheme()) {
			case 0: "Steer with \u2190 \u2192 or the buttons at the left.";
			case 2: "Steer with \u2190 \u2192 or the wheel at the left.";
			default: "Steer with \u2190 \u2192.";
		}
		schemeTutorialWaiting = countdown.visible;
		schemeTutorial.visible = !schemeTutorialWaiting;
	}

	public function HideControlSchemeTutorial():Void {
		schemeTutorialWaiting = false;
		schemeTutorial.visible = false;
	}

	function showWaitingSchemeTutorial():Void {
		if (schemeTutorialWaiting)
			schemeTutorial.visible = true;
		schemeTutorialWaiting = false;
	}

	function showCountdown(text:String):Void {
		countdown.text = text;
		countdown.visible = true;
		countdown.alpha = 1;
		countdownFrames = 0;
	}

	function step():Void {
		if (countdown.visible && ++countdownFrames > COUNTDOWN_HOLD_FRAMES) {
			countdown.alpha = Math.max(0, 1 - (countdownFrames - COUNTDOWN_HOLD_FRAMES) / COUNTDOWN_FADE_FRAMES);
			if (countdown.alpha == 0)
				HideCountDown();
		}
		if (xpFrames > 0 && --xpFrames == 0)
			xpPopup.visible = false;
	}

	function buildMeter():Void {
		meter.name = "meter";
		meter.addChild(new Panel(METER_WIDTH, METER_HEIGHT));
		put(meter, speed, 0, 4, "speed");
		put(meter, speedUnit, 0, 110, "speedUnit");
		put(meter, gear, METER_WIDTH - 80, 56, "gear");
		final track = new Panel(METER_WIDTH - 40, Look.BAR_HEIGHT, Look.PANEL_RAISED, 1.0);
		put(meter, track, 20, 140);
		rpmBar.name = "rpm";
		rpmBar.graphics.beginFill(Look.ACCENT);
		rpmBar.graphics.drawRect(0, 0, METER_WIDTH - 40, Look.BAR_HEIGHT);
		rpmBar.graphics.endFill();
		rpmBar.scaleX = 0;
		put(meter, rpmBar, 20, 140);
		put(this, meter, Look.STAGE_WIDTH - METER_WIDTH - Look.GAP * 2, meterTop());
	}

	static function meterTop():Float
		return Controls.TOP - Look.GAP - METER_HEIGHT;

	function buildSchemeTutorial():Void {
		schemeTutorial.name = "schemeTutorial";
		schemeTutorial.addChild(new Panel(HintBand.WIDTH, HintBand.HEIGHT));
		final title = Text.label("HOW TO DRIVE", HintBand.WIDTH - 40, Look.TEXT, Look.ACCENT, "center", true);
		put(schemeTutorial, title, 20, HintBand.TITLE_TOP, "title");
		put(schemeTutorial, steerHint, 20, HintBand.LINES_TOP, "steer");
		final lines = [
			"\u2193 brakes and \u2191 accelerates, or use the pedals.",
			"Esc pauses, R rewinds, C changes the camera."
		];
		for (i in 0...lines.length)
			put(schemeTutorial, Text.label(lines[i], HintBand.WIDTH - 40, Look.TEXT_SMALL, Look.INK, "center"), 20,
				HintBand.LINES_TOP + (i + 1) * HintBand.LINE);
		put(this, schemeTutorial, HintBand.LEFT, HintBand.TOP);
	}

	function buildRewindPanel():Void {
		rewindPanel.addChild(new Panel(REWIND_WIDTH, REWIND_HEIGHT));
		put(rewindPanel, Text.label("\u25c0\u25c0 REWIND", REWIND_WIDTH - 40, Look.TEXT, Look.ACCENT, "center", true), 20, 6,
			"title");
		put(rewindPanel, rewindTime, 20, 32, "rewindTime");
		put(rewindPanel, Text.label("\u2190 back   \u2192 forward   R races on", REWIND_WIDTH - 40, Look.TEXT_SMALL, Look.INK,
			"center"), 20, 70, "keys");
		put(this, rewindPanel, (Look.STAGE_WIDTH - REWIND_WIDTH) / 2, BELOW_HINTS, "rewindPanel");
	}

	function box(sprite:Sprite, name:String, x:Float, width:Int, caption:String, value:Label, valueName:String):Void {
		sprite.name = name;
		sprite.addChild(new Panel(width, BOX_HEIGHT));
		put(sprite, new Label(caption, width - 20, Look.TEXT_SMALL, Look.INK_MUTED), 10, 6);
		put(sprite, value, 10, 26, valueName);
		put(info, sprite, x, TOP);
	}

	static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Void {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
	}
}
