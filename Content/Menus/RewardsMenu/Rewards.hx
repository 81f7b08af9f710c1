import boot.Natives;
import flash.display.Sprite;
import flash.events.Event;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;
import kit.RaceTypes;

/** A line of what the race paid. **/
typedef Share = {title:String, coins:Int, xp:Int};

/** The screens after a race: the result with its rewards, and the ranking. The game has paid the rewards before
	they open; the movie only shows them. **/
class Rewards extends MenuRoot {
	// The script ids of the screens and of where the buttons lead.
	static inline var RESULTS = 501;
	static inline var RANKING = 502;
	static inline var REPLAY = 507;
	static inline var MAIN_MENU = 1;
	static inline var RESTART = 310;

	static inline var WIDTH = 720;
	static inline var ROW = 40;
	static inline var MAX_ROWS = 10;
	static inline var REPLAY_BUTTON_WIDTH = 160;
	/** The lines that make up the coins and XP: two to a row, each a title with what it paid under it. **/
	static inline var SHARE_WIDTH = 330;
	static inline var SHARE_ROW = 52;
	static inline var SHARE_VALUE_TOP = 22;
	static inline var TARGETS_ROW = 30;
	static inline var KING_OF_THE_HILL = 5;
	/** Frames between two looks at a rival's profile while the game reads it, and how many looks before the
		screen says that it could not be read. **/
	static inline var POLL_FRAMES = 10;
	static inline var POLLS = 150;
	static final UPGRADES = ["ENGINE", "BRAKES", "SUSPENSION", "GEARBOX"];

	var screen:Sprite;
	/** The level reward of this race has been collected; the movie is loaded anew for every race's results. **/
	var levelRewardCollected = false;
	/** The ranking shows a rival's profile in its place. **/
	var rivalShown = false;
	/** The looks at the rival's profile while the game reads it; -1 once it has come or the screen gave up. **/
	var rivalPolls = -1;
	var rivalFrames = 0;

	public function new() {
		super();
		visible = false;
		addEventListener(Event.ENTER_FRAME, _ -> waitForRival());
	}

	override function showScreen(menuId:Int):Void {
		closeRival();
		fresh();
		switch (menuId) {
			case RANKING:
				buildRanking();
			case REPLAY:
				buildReplay();
			default:
				buildResults();
		}
	}

	override function hideScreen(menuId:Int):Void {
		closeRival();
		clear();
	}

	/** An empty screen in the place of the one shown. **/
	function fresh():Void {
		clear();
		screen = new Sprite();
		screen.name = "screen";
		addChild(screen);
	}

	function clear():Void {
		if (screen != null)
			removeChild(screen);
		screen = null;
	}

	function buildResults():Void {
		final data:Dynamic = Natives.call.CBCgetRaceEndData();
		if (data == null)
			return;
		final position:Int = data.nFinishPosition;
		final won:Bool = data.isRaceSuccessful;
		final levelUp:Bool = data.isLevelUp;
		// A daily race pays its prize alone, and one prize for each entry: it is entered again from its screen.
		final daily:Bool = Natives.call.CBGIsDailyRaceMode() == true;
		final earned = daily ? [] : bonuses(data.awards);
		var coins:Int = data.nRewardCoins;
		var xp:Int = data.nRewardXp;
		for (bonus in earned) {
			coins += bonus.coins;
			xp += bonus.xp;
		}

		final shares = earned.length == 0 ? 0 : Std.int((earned.length + 2) / 2);
		final type:Int = data.raceType;
		// A time trial's target laps take a line of their own under its outcome.
		final targets = type == RaceTypes.TIME_TRIAL ? TARGETS_ROW : 0;
		final height = 430 + targets + shares * SHARE_ROW;
		final plate = new Panel(WIDTH, height);
		place(plate, (Look.STAGE_WIDTH - WIDTH) / 2, 80);
		final left = plate.x + 30;
		var y = plate.y + 24;
		label(won ? "YOU WIN" : "RACE OVER", Look.TITLE, won ? Look.GOOD : Look.INK, left, y, "title", true);
		y += 72;
		label(outcome(data, position), Look.TEXT_LARGE, Look.INK, left, y, "finishPosition", true);
		if (type == RaceTypes.TIME_TRIAL)
			label("TO BEAT   " + RaceTypes.targets(data.targetTimesMs), Look.TEXT_SMALL, Look.INK_MUTED, left, y + 40,
				"targets", false);
		y += 64 + targets;
		final rows = [
			["XP", "rewardXp", "+" + xp],
			["COINS", "rewardCoins", "+" + coins],
			["CASH", "rewardCash", "+" + data.nRewardCash],
		];
		for (row in rows) {
			label(row[0], Look.TEXT, Look.INK_MUTED, left, y, null, false);
			final value = Text.label(row[2], 300, Look.TEXT_LARGE, Look.ACCENT, "right", true);
			value.name = row[1];
			place(value, plate.x + WIDTH - 330, y - 6);
			y += 50;
		}
		// What the coins and XP are made of: the place, then each bonus of the race.
		if (earned.length > 0) {
			final parts = [{title: placeTitle(type, position), coins: Std.int(data.nRewardCoins), xp: Std.int(data.nRewardXp)}];
			for (bonus in earned)
				parts.push(bonus);
			for (i in 0...parts.length)
				share(parts[i], plate.x + 30 + (i % 2) * SHARE_WIDTH, y + Std.int(i / 2) * SHARE_ROW, "share" + i);
			y += shares * SHARE_ROW;
		}
		y += 12;
		final level = levelUp ? "LEVEL UP! LEVEL " + data.nCurrentLevel : "LEVEL " + data.nCurrentLevel + "   "
			+ data.remainingXP + " XP TO LEVEL " + (Std.int(data.nCurrentLevel) + 1);
		label(level, Look.TEXT, levelUp ? Look.ACCENT : Look.INK_MUTED, left, y, "level", levelUp);
		if (levelUp)
			collectLevelReward(data.nRewardCash);
		y += 44;
		final suggestion:Dynamic = Natives.call.CBGetSuggestionUpgrade();
		final upgrade:String = suggestion == null ? null : suggestion.upgrName;
		label(upgrade == null ? "" : "NEXT IN THE GARAGE: " + upgrade + ", STAGE " + suggestion.stage, Look.TEXT_SMALL,
			Look.INK_MUTED, left, y, "suggestion", false);

		final actions = [
			new Button("btnRanking", "RANKING", () -> Natives.call.CBShowMenu(RANKING), 200),
			new Button("btnReplay", "REPLAY", () -> Natives.call.CBRaceEndReplay(), 200),
		];
		if (!daily)
			actions.push(new Button("btnRestart", "RESTART", restart, 200));
		actions.push(new Button("btnContinue", "CONTINUE", leave, 200));
		buttons(plate.y + height + Look.GAP, actions);
	}

	/** How the race ended for the player: the best lap of a time trial, which has no field to be placed in; the
		score and its rank in king of the hill; the place in the others. **/
	static function outcome(data:Dynamic, position:Int):String {
		final type:Int = data.raceType;
		if (type == RaceTypes.TIME_TRIAL) {
			final best:Int = data.bestLapMs;
			return best > 0 ? "BEST LAP " + RaceTypes.lapTime(best) : "NO LAP COMPLETED";
		}
		if (type == KING_OF_THE_HILL)
			return (position > 0 ? ordinal(position) + " BY SCORE   " : "") + "SCORE " + data.score;
		return position > 0 ? "FINISHED " + ordinal(position) : "FINISHED";
	}

	/** The line of what the result itself paid. **/
	static function placeTitle(type:Int, position:Int):String {
		if (type == RaceTypes.TIME_TRIAL)
			return RaceTypes.medal(position) + " LAP";
		return ordinal(position) + (type == KING_OF_THE_HILL ? " BY SCORE" : " PLACE");
	}

	/** The bonuses of the race's end list, with what each paid. **/
	static function bonuses(awards:Array<Dynamic>):Array<Share> {
		final list:Array<Share> = [];
		if (awards != null)
			for (slot in awards)
				list.push({
					title: Std.string(Natives.call.CBGGetRaceRewardString(slot, true)).toUpperCase(),
					coins: Std.int(Natives.call.CBGGetRaceRewardCoins(slot)),
					xp: Std.int(Natives.call.CBGGetRaceRewardXP(slot)),
				});
		return list;
	}

	function share(part:Share, x:Float, y:Float, name:String):Void {
		final title = new Label(part.title, SHARE_WIDTH - 20, Look.TEXT_SMALL, Look.INK_MUTED, "left", false, true);
		title.name = name;
		place(title, x, y);
		final value = new Label("+" + part.coins + " COINS   +" + part.xp + " XP", SHARE_WIDTH - 20, Look.TEXT_SMALL,
			Look.GOOD, "left", true, true);
		value.name = name + "Value";
		place(value, x, y + SHARE_VALUE_TOP);
	}

	function buildRanking():Void {
		final data:Dynamic = Natives.call.CBGetRankingData();
		final rows:Array<Dynamic> = data == null ? null : data.arrRanking;
		final count = rows == null ? 0 : Std.int(Math.min(rows.length, MAX_ROWS));
		final plate = new Panel(WIDTH + 120, 90 + count * ROW);
		place(plate, (Look.STAGE_WIDTH - WIDTH - 120) / 2, 80);
		label("RANKING", Look.TEXT_LARGE, Look.ACCENT, plate.x + 30, plate.y + 20, "title", true);
		// A time trial ranks its drivers by their best laps, which is then its one column of times. King of the hill
		// ranks them by score, which takes the best lap's column: its rows come in the order of the scores, with the
		// player's at the place that the results give, and each row's own number is its place on the road.
		final type:Int = data == null ? -1 : data.eventType;
		final timeTrial = type == RaceTypes.TIME_TRIAL;
		final byScore = type == KING_OF_THE_HILL;
		label(timeTrial ? "BEST LAP" : "TIME", Look.TEXT_SMALL, Look.INK_MUTED, plate.x + 600, plate.y + 46, "timeHeading",
			false);
		if (!timeTrial)
			label(byScore ? "SCORE" : "BEST LAP", Look.TEXT_SMALL, Look.INK_MUTED, plate.x + 730, plate.y + 46, "lapHeading",
				false);
		for (i in 0...count) {
			final row:Dynamic = rows[i];
			final isPlayer:Bool = row.isPlayer;
			final colour = isPlayer ? Look.ACCENT : Look.INK;
			final y = plate.y + 80 + i * ROW;
			final car = Std.string(row.brand) + " " + Std.string(row.model);
			label((byScore ? i + 1 : row.rank) + ".", Look.TEXT, colour, plate.x + 30, y, "rank" + i, true);
			label(nameOf(row), Look.TEXT, colour, plate.x + 90, y, "name" + i, isPlayer, 235);
			// Another player's run: the row opens that player's profile. Its button is named by the racer, whose
			// place in the ranking the race decides.
			final rival = !isPlayer && row.isPlayerWithCredential == true;
			// Beside the button the car is named by its model alone.
			label(rival ? Std.string(row.model) : car, Look.TEXT_SMALL, Look.INK_MUTED, plate.x + 330, y + 4, null, false,
				rival ? 155 : 260);
			if (rival) {
				final index:Int = row.raceCarIndex;
				place(new Button("btnRivalProfile" + index, "PROFILE", () -> openRival(index), 100, ROW - 6), plate.x + 492, y - 4);
			}
			label(Std.string(row.playerTime), Look.TEXT, colour, plate.x + 600, y, "time" + i, false);
			// The game leaves out a score of 0.
			final score:Null<Float> = row.playerPoints;
			if (byScore)
				label(Std.string(score == null ? 0 : Std.int(score)), Look.TEXT, colour, plate.x + 730, y, "score" + i, false);
			else if (!timeTrial)
				label(Std.string(row.bestLapTime), Look.TEXT_SMALL, Look.INK_MUTED, plate.x + 730, y + 4, null, false);
		}
		buttons(plate.y + plate.panelHeight + Look.GAP * 2, [
			new Button("btnBack", "BACK", () -> Natives.call.CBHideMenu(), 220),
			new Button("btnContinue", "CONTINUE", leave, 220),
		]);
	}

	/** A column at the right edge, clear of the middle of the screen where the cameras keep the player's car. **/
	function buildReplay():Void {
		final column = [
			new Button("btnReplayBack", "\u25C0\u25C0", () -> Natives.call.CBPlayReplayBack(), REPLAY_BUTTON_WIDTH),
			new Button("btnReplayPause", "II", () -> Natives.call.CBPauseReplay(), REPLAY_BUTTON_WIDTH),
			new Button("btnReplayForward", "\u25B6", () -> Natives.call.CBPlayReplayFwd(), REPLAY_BUTTON_WIDTH),
			new Button("btnDone", "DONE", () -> Natives.call.CBShowMenu(RESULTS), REPLAY_BUTTON_WIDTH),
		];
		var y = Look.STAGE_HEIGHT - Look.GAP - column.length * Look.BUTTON_HEIGHT - (column.length - 1) * Look.GAP;
		for (button in column) {
			place(button, Look.STAGE_WIDTH - REPLAY_BUTTON_WIDTH - Look.GAP, y);
			y += Look.BUTTON_HEIGHT + Look.GAP;
		}
	}

	/** A rival's profile, which the game reads from the online service: the screen waits for it in the ranking's
		place, and its back button returns to the ranking. **/
	function openRival(raceCarIndex:Int):Void {
		Natives.call.CBMenuRankingOpenProfileExporer(raceCarIndex, false);
		rivalShown = true;
		rivalPolls = 0;
		rivalFrames = 0;
		buildRival(false);
	}

	function closeRival():Void {
		rivalShown = false;
		rivalPolls = -1;
	}

	function waitForRival():Void {
		if (rivalPolls < 0 || ++rivalFrames < POLL_FRAMES)
			return;
		rivalFrames = 0;
		final gaveUp = ++rivalPolls >= POLLS;
		if (rivalLoaded(rival()) || gaveUp) {
			rivalPolls = -1;
			buildRival(gaveUp);
		}
	}

	static function rival():Dynamic return Natives.call.CBMenuProfileExplorerGetProfileToDisplayData();

	/** A profile read from the service names its player's car; the empty one that stands in while it is read has none. **/
	static function rivalLoaded(profile:Dynamic):Bool return profile != null && profile.carID != null && Std.int(profile.carID) > 0;

	function buildRival(gaveUp:Bool):Void {
		fresh();
		final profile:Dynamic = rival();
		final loaded = rivalLoaded(profile);
		final plate = new Panel(WIDTH, loaded ? 470 : 200);
		place(plate, (Look.STAGE_WIDTH - WIDTH) / 2, 80);
		final left = plate.x + 30;
		if (!loaded) {
			label("PROFILE", Look.TEXT_LARGE, Look.ACCENT, left, plate.y + 20, "title", true);
			label(gaveUp ? "The profile could not be read." : "Reading the profile...", Look.TEXT, Look.INK_MUTED, left,
				plate.y + 90, "rivalStatus", false);
		} else {
			final name = profile.playerName == null ? "" : Std.string(profile.playerName);
			label(name == "" ? "A RIVAL" : name, Look.TITLE, Look.ACCENT, left, plate.y + 20, "rivalName", true);
			final progress = Std.int(profile.playerXpPercentage);
			label("LEVEL " + Std.int(profile.playerLevel) + "   " + progress + "% TO THE NEXT", Look.TEXT, Look.INK, left, plate.y + 92,
				"rivalLevel", true);
			final bar = new kit.ProgressBar(WIDTH - 60);
			bar.value = progress / 100;
			place(bar, left, plate.y + 132);
			rivalRow("RATING", Std.string(Std.int(profile.playerRating)), left, plate.y + 168, "rivalRating");
			rivalRow("MEDALS", Std.int(profile.pvpGoldMedals) + " GOLD   " + Std.int(profile.pvpSilverMedals) + " SILVER   "
				+ Std.int(profile.pvpBronzeMedals) + " BRONZE", left, plate.y + 208, "rivalMedals");
			final car = Natives.call.CBGGetCarModelName(Std.int(profile.carID));
			rivalRow("CAR", (car == null ? "" : Std.string(car)) + (profile.usingRacemod == true ? "  RACE MOD" : ""), left, plate.y + 248,
				"rivalCar");
			final stages:Array<Dynamic> = profile.currentUpgrades;
			for (i in 0...UPGRADES.length)
				rivalRow(UPGRADES[i], "STAGE " + (stages == null || stages[i] == null ? 0 : Std.int(stages[i])), left, plate.y + 298 + i * 38,
					null);
		}
		buttons(plate.y + plate.panelHeight + Look.GAP * 2, [
			new Button("btnRankingBack", "BACK", backToRanking, 220),
		]);
	}

	function backToRanking():Void {
		closeRival();
		fresh();
		buildRanking();
	}

	function rivalRow(title:String, value:String, x:Float, y:Float, name:String):Void {
		label(title, Look.TEXT_SMALL, Look.INK_MUTED, x, y + 4, null, false, 200);
		label(value, Look.TEXT, Look.INK, x + 220, y, name, true, WIDTH - 280);
	}

	/** The cash of the levels reached is the game's to pay once the player has seen it, and only once. **/
	function collectLevelReward(cash:Int):Void {
		if (levelRewardCollected)
			return;
		levelRewardCollected = true;
		Natives.call.CBGGiveLevelUpCoinsAndCash(0, cash);
		Natives.call.CBSetLevelUp(false);
	}

	/** The platform's back and the currency bar's back. Going back from the results would enter the race's end
		again, which pays the race; so back leads where the screen's own buttons do: the results are left as CONTINUE
		leaves them, the ranking returns to the results, and the replay ends as DONE ends it. **/
	@:keep override public function goBack():Void {
		// A screen on its way out takes no more: it is already leaving.
		if (!mouseChildren)
			return;
		switch (currentMenu) {
			case RANKING:
				if (rivalShown)
					backToRanking();
				else
					Natives.call.CBHideMenu();
			case REPLAY:
				Natives.call.CBShowMenu(RESULTS);
			default:
				leave();
		}
	}

	function restart():Void {
		Natives.call.CBRaceEndRestart();
		Natives.call.CBShowMenu(RESTART);
	}

	function leave():Void {
		Natives.call.CBRaceEndContinue();
		Natives.call.CBShowMenu(MAIN_MENU);
	}

	function buttons(y:Float, row:Array<Button>):Void {
		var width = 0.0;
		for (button in row)
			width += button.width;
		var x = (Look.STAGE_WIDTH - width - Look.GAP * (row.length - 1)) / 2;
		for (button in row) {
			place(button, x, y);
			x += button.width + Look.GAP;
		}
	}

	function label(text:String, size:Int, colour:Int, x:Float, y:Float, name:String, heavy:Bool, width = 600.0):Void {
		final line = new Label(text, width, size, colour, "left", heavy, width < 600);
		if (name != null)
			line.name = name;
		place(line, x, y);
	}

	function place(child:Sprite, x:Float, y:Float):Void {
		child.x = x;
		child.y = y;
		screen.addChild(child);
	}

	/** Racers without a name of their own are told apart by their number. **/
	static function nameOf(row:Dynamic):String {
		final name:String = row.playerName;
		if (name != null && name != "")
			return name;
		final isPlayer:Bool = row.isPlayer;
		return isPlayer ? "YOU" : "DRIVER " + row.raceCarIndex;
	}

	static function ordinal(n:Int):String {
		final tens = n % 100;
		final suffix = tens >= 11 && tens <= 13 ? "TH" : switch (n % 10) {
			case 1: "ST";
			case 2: "ND";
			case 3: "RD";
			default: "TH";
		};
		return n + suffix;
	}
}
