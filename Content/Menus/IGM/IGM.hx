import boot.Natives;
import flash.display.Sprite;
import flash.events.Event;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;

/** The pause menu over a running race: resume, restart and leave, the controls, the sound and the game settings, and
	a photo of the paused race. Its pages are panels of this movie, so the race stays paused under all of them. Over
	the main menu the same settings pages open from a page of their own, which leads back to the menu. It also draws
	the racers' name plates. **/
class IGM extends MenuRoot {
	static inline var PAUSE = 401;
	/** The settings page that the main menu opens. **/
	static inline var SETTINGS = 402;
	static inline var PAGE_WIDTH = 760;
	static inline var TOP = 96;
	static inline var ROW = 66;
	static inline var MAIN_MENU = 1;
	/** Frames that the menu waits for the photo album to take a screenshot. **/
	static inline var PHOTO_WAIT_FRAMES = 30;
	static inline var RACE_RESTART = 310;

	static final LANGUAGES = ["english", "french", "german", "spanish", "italian", "japanese", "brazilian", "chinese",
		"korean", "russian", "turkish", "arabic"];
	static final LANGUAGE_NAMES = ["English", "Français", "Deutsch", "Español", "Italiano", "Japanese", "Português", "Chinese",
		"Korean", "Russian", "Türkçe", "Arabic"];

	/** The methods' own names, for texts that the game lacks. **/
	static final METHOD_TITLES = ["BUTTONS", "TILT", "WHEEL", "TILT AND PEDALS"];
	static final METHOD_TEXTS = [
		"Steer with the buttons or the arrow keys; the car accelerates by itself.",
		"Tilt to steer; the car accelerates by itself.",
		"Steer with the wheel on the screen; the car accelerates by itself.",
		"Tilt to steer; accelerate and brake with the pedals."
	];

	final shade = new Sprite();
	var page:Sprite = null;
	var dialog:Sprite = null;
	/** Shown over the main menu, with no race under it. **/
	var overMenus = false;

	// What the pages show, as the game last gave it.
	var controls:Dynamic = null;
	var sound:Dynamic = null;
	var settings:Dynamic = null;
	var language = 0;
	var previewPlaying = false;

	// The name plate that the game draws into a texture, pixel for pixel from the stage's top left corner: the
	// opponents' texture is 512 x 75 pixels, the player's 512 x 100. The game stretches the texture over ten metres
	// and more, centred above the car, and hangs the distance counter under its bottom left corner. The tag is a
	// plate about a car's length wide in the middle of the texture's foot, over the car; a band from edge to edge
	// would cross the whole screen over a car beside the player's.
	static inline var PLATE_WIDTH = 512;
	static inline var PLATE_HEIGHT = 75;
	static inline var TAG_WIDTH = 224;
	static inline var TAG_HEIGHT = 44;
	static inline var TAG_LEFT = (PLATE_WIDTH - TAG_WIDTH) / 2;
	static inline var TAG_TOP = PLATE_HEIGHT - TAG_HEIGHT;

	final nameplate = new Sprite();
	final plateName = new Label("", TAG_WIDTH - 12, 20, Look.INK, "center", true, true);
	final plateLine = new Label("", TAG_WIDTH - 12, 12, Look.ACCENT, "center", true, true);

	public function new() {
		super();
		shade.name = "shade";
		shade.graphics.beginFill(Look.INK_DARK, 0.55);
		// A stage wide of its frame: a wider screen shows the race beside the stage, and the shade covers it there too.
		shade.graphics.drawRect(-Look.STAGE_WIDTH, 0, Look.STAGE_WIDTH * 3, Look.STAGE_HEIGHT);
		shade.graphics.endFill();
		addChild(shade);

		nameplate.name = "nameplate";
		plateName.name = "plateName";
		final tag = new Panel(TAG_WIDTH, TAG_HEIGHT, Look.PANEL, 0.9);
		put(nameplate, tag, TAG_LEFT, TAG_TOP);
		put(nameplate, plateName, TAG_LEFT + 6, TAG_TOP + 2);
		put(nameplate, plateLine, TAG_LEFT + 6, TAG_TOP + 27);
		nameplate.visible = false;
		addChild(nameplate);
		visible = false;
	}

	override function showScreen(menuId:Int):Void {
		closeDialog();
		overMenus = menuId == SETTINGS;
		showHomePage();
		if (menuId == PAUSE)
			Natives.call.CBOnEnterIGM();
	}

	override function hideScreen(menuId:Int):Void {
		closeDialog();
		clearPage();
	}

	/** Back closes a dialog, then a settings page, and on the pause page resumes the race; over the main menu it
		returns there. **/
	@:keep override public function goBack():Void {
		if (dialog != null)
			closeDialog();
		else if (page != null && page.name != homePageName())
			showHomePage();
		else if (overMenus)
			leaveSettings();
		else
			resume();
	}

	@:keep public function callExitRacePopUp():Void {
		// A daily race's entry was paid at its start, and leaving does not pay it back.
		final entry:Null<String> = Natives.call.CBGGetDailyRaceEntryText();
		final cost = entry == null || entry == "" ? "" : " Its entry of " + entry + " is not paid back.";
		openDialog("LEAVE THE RACE?", "The race will not count." + cost, () -> {
			Natives.call.CBOnQuitRace();
			Natives.call.CBShowMenu(MAIN_MENU);
		});
	}

	/** A computer opponent has no display name of its own: its driver's name is then the plate's title. **/
	@:keep public function SetNameplateData(first:String, second:String, third:String):Void {
		final lines = [for (text in [first, second, third]) if (text != null && text != "") text];
		plateName.text = lines.length > 0 ? lines[0] : "";
		plateLine.text = lines.slice(1).join(" ");
		// A name alone stands in the middle of the tag.
		plateName.y = TAG_TOP + (plateLine.text == "" ? (TAG_HEIGHT - 26) / 2 : 2);
	}

	// The pages.

	function homePageName():String return overMenus ? "pageSettings" : "pagePause";

	function showHomePage():Void {
		if (overMenus)
			showSettingsPage();
		else
			showPausePage();
	}

	function showSettingsPage():Void {
		final p = newPage("pageSettings", "SETTINGS", 3);
		final left = (PAGE_WIDTH - 2 * Look.BUTTON_WIDTH - Look.GAP) / 2;
		final right = left + Look.BUTTON_WIDTH + Look.GAP;
		put(p, new Button("btnControls", "CONTROLS", showControlsPage), left, TOP);
		put(p, new Button("btnSound", "SOUND", showSoundPage), right, TOP);
		put(p, new Button("btnOptions", "OPTIONS", showOptionsPage), left, TOP + Look.BUTTON_HEIGHT + Look.GAP);
		put(p, new Button("btnBack", "BACK", leaveSettings), right, TOP + Look.BUTTON_HEIGHT + Look.GAP);
	}

	function showPausePage():Void {
		final p = newPage("pagePause", "PAUSED", 6);
		final left = (PAGE_WIDTH - 2 * Look.BUTTON_WIDTH - Look.GAP) / 2;
		final right = left + Look.BUTTON_WIDTH + Look.GAP;
		final rows = [
			[new Button("btnResume", "RESUME", resume), new Button("btnControls", "CONTROLS", showControlsPage)],
			[new Button("btnRestart", "RESTART", restart), new Button("btnSound", "SOUND", showSoundPage)],
			[new Button("btnQuit", "LEAVE RACE", callExitRacePopUp), new Button("btnOptions", "OPTIONS", showOptionsPage)],
			[null, new Button("btnPhoto", "PHOTO", takePhoto)]
		];
		for (i in 0...rows.length) {
			final y = TOP + i * (Look.BUTTON_HEIGHT + Look.GAP);
			if (rows[i][0] != null)
				put(p, rows[i][0], left, y);
			put(p, rows[i][1], right, y);
		}
	}

	function showControlsPage():Void {
		controls = Natives.call.CBCgetAllControlData();
		if (controls == null)
			return;
		final p = newPage("pageControls", "CONTROLS", 7);
		final method = addStepper(p, 0, "stepMethod", "METHOD", step -> {
			final next = (Std.int(controls.nCurrentControlIndex) + step + 4) % 4;
			Natives.call.CBCsetControlMethod(next);
			showControlsPage();
		});
		final methods:Array<Dynamic> = controls.arrControls;
		final current = Std.int(controls.nCurrentControlIndex);
		final known = current >= 0 && current < METHOD_TITLES.length;
		method.show(or(methods[current].sControlTitle, known ? METHOD_TITLES[current] : Std.string(current + 1)));
		final description = new Label(or(methods[current].sControlDescription, known ? METHOD_TEXTS[current] : ""), Stepper.WIDTH,
			Look.TEXT_SMALL, Look.INK_MUTED);
		put(p, description, (PAGE_WIDTH - Stepper.WIDTH) / 2, TOP + ROW, "description");
		addStepper(p, 2, "stepSteering", "STEERING AID", step -> {
			Natives.call.CBCsetControlSteeringAssist(clamp(Std.int(controls.nControlSteeringAssist) + step * 25));
			showControlsPage();
		}).show(Std.int(controls.nControlSteeringAssist) + "%");
		addStepper(p, 3, "stepBraking", "BRAKING AID", step -> {
			Natives.call.CBCsetControlBreakingAssist(clamp(Std.int(controls.nControlBreakAssist) + step * 25));
			showControlsPage();
		}).show(Std.int(controls.nControlBreakAssist) + "%");
		addStepper(p, 4, "stepSensitivity", "SENSITIVITY", step -> {
			Natives.call.CBCsetControlSensitivity(clamp(Std.int(controls.nControlSensitivity) + step * 10));
			showControlsPage();
		}).show(Std.string(Std.int(controls.nControlSensitivity)));
		addBack(p, 5);
	}

	function showSoundPage():Void {
		sound = Natives.call.CBCgetSoundData();
		if (sound == null)
			return;
		final p = newPage("pageSound", "SOUND", 7);
		volume(p, 0, "stepMaster", "MASTER", "nMasterVolume", v -> Natives.call.CBSsetMasterVolume(v));
		volume(p, 1, "stepMusic", "MUSIC", "nMusicVolume", v -> Natives.call.CBSsetMusicVolume(v));
		volume(p, 2, "stepEngine", "ENGINE", "nEngineVolume", v -> Natives.call.CBSsetEngineVolume(v));
		volume(p, 3, "stepEffects", "EFFECTS", "nEffectsVolume", v -> Natives.call.CBSsetEffectsVolume(v));
		var row = 4;
		if (sound.bVoiceoverSupported) {
			addStepper(p, row++, "stepVoice", "VOICE-OVERS", _ -> {
				Natives.call.CBSenableVoiceover(!sound.bVoiceoverEnabled);
				showSoundPage();
			}).show(sound.bVoiceoverEnabled ? "ON" : "OFF");
		}
		addStepper(p, row++, "stepPlaylist", "RACE MUSIC", step -> {
			Natives.call.CBSsetIGMPlaylist((Std.int(sound.inGamePlaylistIndex) + step + 5) % 5);
			showSoundPage();
		}).show("TRACK " + (Std.int(sound.inGamePlaylistIndex) + 1));
		final preview = new Button("btnPreview", previewPlaying ? "STOP" : "LISTEN", null, 200);
		preview.onPress = () -> {
			previewPlaying = !previewPlaying;
			if (previewPlaying)
				Natives.call.CBIGMOptionsMusicPlay();
			else
				Natives.call.CBIGMOptionsMusicStop();
			preview.setText(previewPlaying ? "STOP" : "LISTEN");
		};
		put(p, preview, PAGE_WIDTH / 2 - 200 - Look.GAP / 2, rowY(row));
		put(p, new Button("btnBack", "BACK", showHomePage, 200), PAGE_WIDTH / 2 + Look.GAP / 2, rowY(row));
	}

	function showOptionsPage():Void {
		settings = Natives.call.CBConfigGetUserSettings();
		if (settings == null)
			return;
		final p = newPage("pageOptions", "OPTIONS", 8);
		toggle(p, 0, "stepMinimap", "MINIMAP", "bDisplayMinimap");
		toggle(p, 1, "stepNavLine", "RACING LINE", "bDisplayNavLine");
		addStepper(p, 2, "stepUnits", "UNITS", _ -> {
			settings.unitSystem = Std.int(settings.unitSystem) == 0 ? 1 : 0;
			Natives.call.CBConfigSetSettings(settings);
			showOptionsPage();
		}).show(Std.int(settings.unitSystem) == 0 ? "KM/H" : "MPH");
		toggle(p, 3, "stepTilt", "CAMERA TILT", "bCameraTilt");
		toggle(p, 4, "stepDynamic", "DYNAMIC CAMERA", "bDynamicCamera");
		// Only the languages whose texts the game holds, starting from the one in use.
		final offered:Dynamic = Natives.call.CBConfigGetLanguages();
		final names:Array<Dynamic> = offered == null ? null : offered.names;
		final choices:Array<String> = [];
		if (names != null)
			for (i in 0...names.length)
				if (LANGUAGES.indexOf(names[i]) >= 0)
					choices.push(names[i]);
		if (choices.length == 0)
			choices.push(LANGUAGES[0]);
		final current = offered == null ? -1 : choices.indexOf(offered.current);
		language = current < 0 ? 0 : current;
		final stepper = addStepper(p, 5, "stepLanguage", "LANGUAGE", step -> {
			language = (language + step + choices.length) % choices.length;
			Natives.call.CBConfigSetLanguage(choices[language]);
			showOptionsPage();
		});
		stepper.show(LANGUAGE_NAMES[LANGUAGES.indexOf(choices[language])]);
		final reset = new Button("btnReset", "NEW GAME", null, 320, null, Look.BAD);
		reset.onPress = () -> openDialog("START A NEW GAME?", "Your cars, money and results will be lost.",
			() -> Natives.call.CBResetSave());
		put(p, reset, PAGE_WIDTH / 2 - 320 - Look.GAP / 2, rowY(6) + Look.GAP);
		put(p, new Button("btnBack", "BACK", showHomePage, 200), PAGE_WIDTH / 2 + Look.GAP / 2, rowY(6) + Look.GAP);
	}

	// The race.

	function resume():Void {
		stopPreview();
		Natives.call.CBIGMResume();
		Natives.call.CBHideMenu();
	}

	function leaveSettings():Void {
		stopPreview();
		Natives.call.CBHideMenu();
	}

	function stopPreview():Void {
		previewPlaying = false;
		Natives.call.CBIGMOptionsMusicStop();
	}

	function restart():Void {
		Natives.call.CBIGMRestart();
		Natives.call.CBShowMenu(RACE_RESTART);
	}

	function takePhoto():Void {
		// The picture is taken of the race alone, without this menu.
		final before:String = Natives.call.CBGetLastPhotoFile();
		Natives.call.CBTakeScreenshot();
		// The album takes it as the frame is drawn: say where it went once it has.
		var frames = PHOTO_WAIT_FRAMES;
		var check:Event->Void = null;
		check = _ -> {
			final file:String = Natives.call.CBGetLastPhotoFile();
			if ((file != null && file != "" && file != before) || --frames <= 0) {
				removeEventListener(Event.ENTER_FRAME, check);
				if (page != null && page.name == "pagePause")
					showPhotoNote(file != null && file != before ? file : "");
			}
		};
		addEventListener(Event.ENTER_FRAME, check);
	}

	function showPhotoNote(file:String):Void {
		final note = new Label(file == "" ? "THE PHOTO COULD NOT BE SAVED" : "PHOTO SAVED TO " + file, PAGE_WIDTH - 2 * Look.GAP,
			Look.TEXT_SMALL, file == "" ? Look.BAD : Look.GOOD, "center", true);
		note.name = "photoNote";
		put(page, note, Look.GAP, TOP + 4 * (Look.BUTTON_HEIGHT + Look.GAP));
		// A player signed in to Facebook may share the photo there, with a message, from the share screen.
		final share:Dynamic = Natives.call.CBGetMenuSharePhotoData();
		if (file == "" || share == null || share.isLoggedInFacebook != true || page.getChildByName("btnSharePhoto") != null)
			return;
		final left = (PAGE_WIDTH - 2 * Look.BUTTON_WIDTH - Look.GAP) / 2;
		put(page, new Button("btnSharePhoto", "SHARE", () -> Natives.call.CBMenuPhotoShareOnFacebookBtnClicked()), left,
			TOP + 3 * (Look.BUTTON_HEIGHT + Look.GAP));
		Natives.call.CBTrackingSharePhotoVisible();
	}

	// Dialogs and layout.

	function openDialog(title:String, text:String, onYes:Void->Void):Void {
		closeDialog();
		// The page's buttons would show round the dialog's edges, and take no press meanwhile.
		if (page != null)
			page.visible = false;
		dialog = new Sprite();
		dialog.name = "dialog";
		final width = 600;
		final height = 300;
		dialog.addChild(new Panel(width, height, Look.PANEL_RAISED, 1.0));
		put(dialog, new Label(title, width - 2 * Look.GAP, Look.TEXT_LARGE, Look.INK, "center", true, true), Look.GAP, 28);
		put(dialog, new Label(text, width - 2 * Look.GAP, Look.TEXT, Look.INK_MUTED, "center"), Look.GAP, 96);
		put(dialog, new Button("btnYes", "YES", () -> {
			closeDialog();
			onYes();
		}, 200), width / 2 - 200 - Look.GAP / 2, height - Look.BUTTON_HEIGHT - 28);
		put(dialog, new Button("btnNo", "NO", closeDialog, 200, null, Look.INK_MUTED), width / 2 + Look.GAP / 2,
			height - Look.BUTTON_HEIGHT - 28);
		put(this, dialog, (Look.STAGE_WIDTH - width) / 2, (Look.STAGE_HEIGHT - height) / 2);
		allowCameraTurns();
	}

	function closeDialog():Void {
		if (dialog != null)
			removeChild(dialog);
		dialog = null;
		if (page != null)
			page.visible = true;
		allowCameraTurns();
	}

	/** Drags turn the camera round the paused car only on the pause page itself, where no setting is under them. **/
	function allowCameraTurns():Void
		Natives.call.CBEnableIGMCameraMovement(dialog == null && page != null && page.name == "pagePause");

	function newPage(name:String, title:String, rows:Int):Sprite {
		clearPage();
		page = new Sprite();
		page.name = name;
		final height = TOP + rows * ROW + Look.GAP;
		page.addChild(new Panel(PAGE_WIDTH, height, Look.PANEL, 0.97));
		put(page, new Label(title, PAGE_WIDTH, Look.TITLE, Look.ACCENT, "center", true), 0, 18, "title");
		put(this, page, (Look.STAGE_WIDTH - PAGE_WIDTH) / 2, (Look.STAGE_HEIGHT - height) / 2);
		allowCameraTurns();
		return page;
	}

	function clearPage():Void {
		if (page != null)
			removeChild(page);
		page = null;
	}

	static function rowY(row:Int):Float return TOP + row * ROW;

	function addStepper(parent:Sprite, row:Int, name:String, caption:String, onStep:Int->Void):Stepper {
		final line = new Stepper(name, caption, onStep);
		put(parent, line, (PAGE_WIDTH - Stepper.WIDTH) / 2, rowY(row));
		return line;
	}

	function addBack(parent:Sprite, row:Int):Void {
		put(parent, new Button("btnBack", "BACK", showHomePage, 200), (PAGE_WIDTH - 200) / 2, rowY(row) + Look.GAP);
	}

	function volume(parent:Sprite, row:Int, name:String, caption:String, member:String, apply:Int->Void):Void {
		final percent = Std.int(Reflect.field(sound, member));
		addStepper(parent, row, name, caption, step -> {
			apply(clamp(percent + step * 10));
			Reflect.setField(sound, member, clamp(percent + step * 10));
			showSoundPage();
		}).show(percent + "%");
	}

	function toggle(parent:Sprite, row:Int, name:String, caption:String, member:String):Void {
		final on:Bool = Reflect.field(settings, member);
		addStepper(parent, row, name, caption, _ -> {
			Reflect.setField(settings, member, !on);
			Natives.call.CBConfigSetSettings(settings);
			showOptionsPage();
		}).show(on ? "ON" : "OFF");
	}

	static function or(text:String, fallback:String):String return text == null || text == "" ? fallback : text;

	static function clamp(value:Int):Int return value < 0 ? 0 : value > 100 ? 100 : value;

	static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Void {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
	}
}
