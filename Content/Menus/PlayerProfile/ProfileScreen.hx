import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;
import kit.ProgressBar;
import kit.RaceTypes;

/** The profile on screen: the player's name and level across the top, the career on the left, the online figures
	and the team on the right. Names of players and teams are other players' words, so they are shown as plain text. **/
class ProfileScreen extends Sprite {
	static inline var TOP = 96;
	static inline var MARGIN = 40;
	static inline var COLUMN = 460;
	static inline var ROW = 34;
	static inline var BOARD_BUTTON_WIDTH = 120;
	/** The multiplayer movie's leaderboards, and its board type of the players by rating. **/
	static inline var LEADERBOARDS = 607;
	static inline var RATING_BOARD = 0;

	var content:Sprite = null;
	var team:Sprite = null;
	/** What the last team action came to, shown under the team; "" for nothing. **/
	var teamNote = "";
	var waiting = false;

	public function new() {
		super();
	}

	public function open():Void {
		teamNote = "";
		waiting = !Natives.call.CBMenuPlayerProfileSetCallbacks();
		build(true);
	}

	public function close():Void {
		clear();
		waiting = false;
	}

	// What the game calls when its answers arrive.

	@:keep public function OnDataReady(success:Bool):Void {
		if (!waiting)
			return;
		waiting = false;
		build(success);
	}

	@:keep public function FCB_onInvite(success:Bool):Void {
		teamNote = success ? "Invitation sent." : "The invitation could not be sent.";
		showTeam();
	}

	@:keep public function FCB_onKick(success:Bool):Void {
		teamNote = success ? "Removed from your team." : "The player could not be removed.";
		showTeam();
	}

	@:keep public function FCB_onTeamInfoUpdated(success:Bool):Void showTeam();

	// The screen

	function clear():Void {
		if (content != null)
			removeChild(content);
		content = null;
		team = null;
	}

	function build(readOk:Bool):Void {
		clear();
		content = new Sprite();
		addChild(content);
		if (waiting) {
			put(content, label("Reading the profile...", Look.STAGE_WIDTH - 2 * MARGIN, Look.TEXT_LARGE, Look.INK_MUTED, "center"),
				MARGIN, 340, "loading");
			return;
		}
		final data:Dynamic = Natives.call.CBMenuPlayerProfileGetProfileData();
		if (data == null)
			return;
		header(data);
		career(data);
		final below = online(data, readOk);
		team = new Sprite();
		put(content, team, MARGIN + COLUMN + 24, below + 24);
		showTeam();
	}

	function header(data:Dynamic):Void {
		final box = new Sprite();
		box.addChild(new Panel(Look.STAGE_WIDTH - 2 * MARGIN, 104));
		final name = text(data.playerName);
		put(box, label(name == "" ? "RACER" : name, 560, Look.TITLE, Look.ACCENT, "left", true, true), 20, 12, "playerName");
		put(box, label("LEVEL " + number(data.level), 240, Look.TEXT_LARGE, Look.INK, "right", true, true), 684, 14, "level");
		final progress = new ProgressBar(240);
		progress.value = number(data.displayXPPercentage) / 100;
		put(box, progress, 684, 66);
		put(content, box, MARGIN, TOP);
	}

	function career(data:Dynamic):Void {
		final rows:Array<Array<String>> = [
			["Time raced", orDash(text(data.timeSpendInRace))],
			["Races completed", Std.string(number(data.numCompletedRaces))],
			["Events completed", number(data.numCompletedEvents) + " / " + number(data.totalEventsInGame)],
			["Stars", Std.string(number(data.playerStarsSP))],
			["Distance", number(data.distanceTraveled) + " km"],
			["Top speed", number(data.topSpeed) + " km/h"],
			["Average speed", number(data.avergeSpeed) + " km/h"],
			["Coins earned", Std.string(number(data.totalCoinsEarned))],
			["Cash earned", Std.string(number(data.totalCashEarned))],
			["Cars owned", number(data.numCarsOwned) + " / " + number(data.totalCarsInGame)],
			["Favourite race", orDash(RaceTypes.name(number(data.mostRacedRaceMode)))],
			["Favourite car", orDash(carName(number(data.mostRacedCarId)))],
			["Favourite circuit", orDash(trackName(number(data.mostRacedTrackId)))],
		];
		final box = new Sprite();
		box.addChild(new Panel(COLUMN, 30 + 44 + rows.length * ROW));
		put(box, label("CAREER", COLUMN - 40, Look.TEXT_SMALL, Look.INK_MUTED, "left", true), 20, 16);
		for (i in 0...rows.length)
			row(box, rows[i][0], rows[i][1], 54 + i * ROW, COLUMN - 40);
		put(content, box, MARGIN, TOP + 120, "career");
	}

	/** The rating and the medals; gives the bottom of its panel. **/
	function online(data:Dynamic, readOk:Bool):Float {
		final width = Look.STAGE_WIDTH - 2 * MARGIN - COLUMN - 24;
		final box = new Sprite();
		// Another player's profile carries the career's medals too.
		final medalRows:Array<Array<Dynamic>> = [["Online", data.totalGoldMedalsMP, data.totalSilverMedalsMP, data.totalBronzeMedalsMP]];
		if (data.totalGoldMedalsSP != null)
			medalRows.push(["Career", data.totalGoldMedalsSP, data.totalSilverMedalsSP, data.totalBronzeMedalsSP]);
		final height = 54 + ROW + 30 + medalRows.length * ROW + (readOk ? 0 : ROW) + 12;
		box.addChild(new Panel(width, height));
		put(box, label("ONLINE", width - 40, Look.TEXT_SMALL, Look.INK_MUTED, "left", true), 20, 16);
		// The players' board by rating, where this rating stands.
		put(box, new Button("btnRatingBoard", "BOARD", showRatingBoard, BOARD_BUTTON_WIDTH, 36), width - 20 - BOARD_BUTTON_WIDTH, 10);
		row(box, "Rating", Std.string(number(data.pvpRating)), 54, width - 40);
		final column = (width - 40) * 0.6 / 3;
		final left = 20 + (width - 40) * 0.4;
		final kinds = ["GOLD", "SILVER", "BRONZE"];
		put(box, label("MEDALS", (width - 40) * 0.4, Look.TEXT_SMALL, Look.INK_MUTED, "left", true), 20, 54 + ROW + 6);
		for (k in 0...3)
			put(box, label(kinds[k], column, Look.TEXT_SMALL, Look.INK_MUTED, "right", true, true), left + k * column, 54 + ROW + 6);
		for (i in 0...medalRows.length) {
			final y = 54 + ROW + 30 + i * ROW;
			put(box, label(medalRows[i][0], (width - 40) * 0.4, Look.TEXT, Look.INK_MUTED, "left", false, true), 20, y);
			for (k in 0...3)
				put(box, label(Std.string(number(medalRows[i][k + 1])), column, Look.TEXT, Look.INK, "right", true, true), left + k * column,
					y, medalRows[i][0] == "Online" ? "online" + kinds[k] : "career" + kinds[k]);
		}
		if (!readOk)
			put(box, label("The profile could not be read from the service.", width - 40, Look.TEXT_SMALL, Look.BAD, "left", false, true),
				20, 54 + ROW + 30 + medalRows.length * ROW, "readFailed");
		put(content, box, MARGIN + COLUMN + 24, TOP + 120, "online");
		return TOP + 120 + height;
	}

	/** The team of the player on screen, and what the local player may do about it. **/
	function showTeam():Void {
		if (team == null)
			return;
		while (team.numChildren > 0)
			team.removeChildAt(0);
		final info:Dynamic = Natives.call.CBMenu_PlayerProfile_ClanGetInfo();
		if (info == null)
			return;
		final width = Look.STAGE_WIDTH - 2 * MARGIN - COLUMN - 24;
		team.addChild(new Panel(width, 206));
		put(team, label("TEAM", width - 40, Look.TEXT_SMALL, Look.INK_MUTED, "left", true), 20, 16);
		final teamName = text(info.clan_name);
		put(team, label(teamName == "" ? "No team" : teamName, width - 40, Look.TEXT_LARGE, teamName == "" ? Look.INK_MUTED : Look.INK,
			"left", true, true), 20, 46, "teamName");
		final mine:Bool = info.player_profile_is_mine == true;
		final canInvite = !mine && info.mc_is_member == true && info.player_profile_is_member != true
			&& info.player_profile_has_invite_running != true;
		final canKick = !mine && info.mc_is_clan_owner == true && info.player_profile_is_member == true;
		if (canInvite)
			put(team, new Button("btnInvite", "INVITE", () -> press("CBMenu_PlayerProfile_Invite"), width - 40, 56), 20, 98);
		else if (canKick)
			put(team, new Button("btnKick", "REMOVE", () -> press("CBMenu_PlayerProfile_Kick"), width - 40, 56, Look.BAD), 20, 98);
		else if (!mine && info.player_profile_has_invite_running == true)
			put(team, label("Invited to your team.", width - 40, Look.TEXT, Look.INK_MUTED), 20, 110, "invited");
		if (teamNote != "")
			put(team, label(teamNote, width - 40, Look.TEXT_SMALL, Look.ACCENT), 20, 166, "teamNote");
	}

	/** The leaderboards on the rating board: the multiplayer movie's board screen takes the type when it is loaded,
		and opens on the rating board in any case. **/
	function showRatingBoard():Void {
		Natives.call.CBMenu_Leaderboard_SetType(RATING_BOARD);
		Natives.call.CBMenuPlayerProfileClearCallbacks();
		Natives.call.CBShowMenu(LEADERBOARDS);
	}

	/** A refused request never answers, so the screen does not wait: the note says what was asked. **/
	function press(callback:String):Void {
		final f:Dynamic = Reflect.field(Natives.call, callback);
		f();
		teamNote = "Asking the team service...";
		showTeam();
	}

	// Rows and labels

	function row(box:Sprite, title:String, value:String, y:Float, width:Float):Void {
		put(box, label(title, width * 0.55, Look.TEXT, Look.INK_MUTED), 20, y);
		put(box, label(value, width * 0.45, Look.TEXT, Look.INK, "right", true, true), 20 + width * 0.55, y);
	}

	static function carName(id:Int):String
		return id <= 0 || Reflect.field(Natives.call, "CBGGetCarModelName") == null ? "" : text(Natives.call.CBGGetCarModelName(id));

	static function trackName(id:Int):String
		return id <= 0 || Reflect.field(Natives.call, "CBGGetTrackNameString") == null ? "" : text(Natives.call.CBGGetTrackNameString(id));

	static function orDash(value:String):String return value == "" ? "-" : value;

	static function text(value:Dynamic):String return value == null ? "" : Std.string(value);

	static function number(value:Dynamic):Int return value == null ? 0 : Std.int(value);

	static function label(text:String, width:Float, size:Int, colour:Int, align = "left", heavy = false, fit = false):Label {
		final line = new Label(text, width, size, colour, align, heavy, fit);
		return line;
	}

	static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Sprite {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
		return child;
	}
}
