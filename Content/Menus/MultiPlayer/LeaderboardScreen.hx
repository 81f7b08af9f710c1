import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;
import kit.TeamBadge;

/** The leaderboards: players by rating or by this month's results, teams by this week's total rating, the fastest
	laps of one track, and the player's friends; each board from the top or around the player, with the prizes that
	its ranks win beside it. The game answers each board at once from what it holds and asks the service again at most
	every five minutes; the board is built when its event comes. **/
class LeaderboardScreen extends Screen {
	static inline var RATING = 0;
	static inline var MONTHLY = 1;
	static inline var TEAMS = 2;
	static inline var LAPS = 3;
	static inline var FRIENDS = 4;

	static inline var LIST_WIDTH = 640;
	static inline var ROW_HEIGHT = 52;
	static inline var ROWS_SHOWN = 8;
	static inline var TAB_WIDTH = 150;
	static inline var TAB_HEIGHT = 52;
	static inline var SMALL_BUTTON = 110;
	static inline var PRIZES_WIDTH = 300;

	// Prize kinds.
	static inline var COINS = 0;
	static inline var CASH = 1;

	var board = RATING;
	var aroundMe = false;
	var trackIndex = 0;
	/** The board's reply once its event has come; null while it is asked for. **/
	var reply:Dynamic = null;
	var failed = false;
	var first = 0;
	var notice = "";
	/** The invitation buttons on the page so far: each is named by its count. **/
	var invites = 0;

	public function new() super("menu_mp_leaderboard");

	override public function open(menuId:Int):Void {
		notice = "";
		super.open(menuId);
		ask();
	}

	/** The board that the player profile's screen asks for: 0 rating, 1 monthly, 2 teams, 3 fastest laps, 4 friends. **/
	@:keep public function setLeaderboardType(type:Int):Void {
		if (type >= RATING && type <= FRIENDS)
			board = type;
		if (isOpen())
			ask();
	}

	// The game's events: a board's rows are there, or its query failed.

	@:keep public function FCB_onLBRatingInfoUpdated(ok:Bool):Void arrived(RATING, ok);

	@:keep public function FCB_onLBMonthlyInfoUpdated(ok:Bool):Void arrived(MONTHLY, ok);

	@:keep public function FCB_onLBTeamsInfoUpdated(ok:Bool):Void arrived(TEAMS, ok);

	@:keep public function FCB_onLBFastestLapInfoUpdated(ok:Bool, trackId:Int):Void {
		if (trackId == currentTrack())
			arrived(LAPS, ok);
	}

	@:keep public function FCB_onLBFriendsInfoUpdated(ok:Bool):Void arrived(FRIENDS, ok);

	@:keep public function FCB_onInvite(ok:Bool, credential:String):Void {
		notice = ok ? "Invitation sent." : "The invitation could not be sent.";
		if (isOpen())
			refresh();
	}

	@:keep public function FCB_onTeamLeave(ok:Bool):Void if (isOpen()) refresh();

	@:keep public function FCB_onTeamDeleted(ok:Bool):Void if (isOpen()) refresh();

	function arrived(which:Int, ok:Bool):Void {
		if (!isOpen() || which != board)
			return;
		failed = !ok;
		reply = get();
		refresh();
	}

	/** Asks for the board shown; its rows come with its event. **/
	function ask():Void {
		reply = null;
		failed = false;
		first = 0;
		final query = {show_my_position: aroundMe};
		switch (board) {
			case RATING: Natives.call.CBMenu_LB_RatingInfoRequest(query);
			case MONTHLY: Natives.call.CBMenu_LB_MonthlyInfoRequest(query);
			case TEAMS: Natives.call.CBMenu_LB_TeamsInfoRequest(query);
			case LAPS: Natives.call.CBMenu_LB_FastestLapInfoRequest({track_id: currentTrack(), show_my_position: aroundMe});
			default:
				Natives.call.CBMenu_LB_FriendsInfoRequest();
				reply = get();
		}
		refresh();
	}

	function get():Dynamic {
		final query = {show_my_position: aroundMe};
		return switch (board) {
			case RATING: Natives.call.CBMenu_LB_RatingInfoGet(query);
			case MONTHLY: Natives.call.CBMenu_LB_MonthlyInfoGet(query);
			case TEAMS: Natives.call.CBMenu_LB_TeamsInfoGet(query);
			case LAPS: Natives.call.CBMenu_LB_FastestLapInfoGet({track_id: currentTrack(), show_my_position: aroundMe});
			default: hasFriends() ? Natives.call.CBMenu_LB_FriendsInfoGet() : null;
		}
	}

	override function build():Void {
		backdrop();
		Ui.title(this, "LEADERBOARDS");
		tabs();
		views();
		list();
		prizes();
		Ui.back(this);
	}

	function tabs():Void {
		final row = new Sprite();
		final names = ["RATING", "MONTHLY", "TEAMS", "FASTEST LAP", "FRIENDS"];
		final buttons = ["tabRating", "tabMonthly", "tabTeams", "tabFastestLap", "tabFriends"];
		var x = 0.0;
		for (i in 0...names.length) {
			if (i == FRIENDS && !hasFriends())
				continue;
			final which = i;
			final tab = new Button(buttons[i], names[i], () -> {
				board = which;
				ask();
			}, TAB_WIDTH, TAB_HEIGHT, i == board ? Look.ACCENT : Look.INK_MUTED);
			Ui.put(row, tab, x, 0);
			x += TAB_WIDTH + 8;
		}
		Ui.put(this, row, Ui.MARGIN, Ui.TOP + 70, "tabRow");
	}

	/** From the top or around the player; and the track of the fastest laps. **/
	function views():Void {
		final row = new Sprite();
		if (board != FRIENDS) {
			Ui.put(row, new Button("btnTop", "TOP", () -> {
				aroundMe = false;
				ask();
			}, SMALL_BUTTON, 44, aroundMe ? Look.INK_MUTED : Look.ACCENT), 0, 0);
			Ui.put(row, new Button("btnAroundMe", board == TEAMS ? "MY TEAM" : "ME", () -> {
				aroundMe = true;
				ask();
			}, SMALL_BUTTON, 44, aroundMe ? Look.ACCENT : Look.INK_MUTED), SMALL_BUTTON + 8, 0);
		}
		if (board == LAPS) {
			Ui.put(row, new Button("btnPrevTrack", "<", () -> moveTrack(-1), 52, 44), 2 * SMALL_BUTTON + 32, 0);
			Ui.line(row, Ui.text(Natives.call.CBMenu_LB_GetTrackNameById(currentTrack())), 2 * SMALL_BUTTON + 92, 8, 300,
				Look.TEXT, Look.INK, true, "trackName", "center");
			Ui.put(row, new Button("btnNextTrack", ">", () -> moveTrack(1), 52, 44), 2 * SMALL_BUTTON + 400, 0);
		}
		Ui.put(this, row, Ui.MARGIN, Ui.TOP + 134, "viewRow");
	}

	function list():Void {
		final box = new Sprite();
		final height = ROWS_SHOWN * ROW_HEIGHT + 2 * Ui.PAD;
		box.addChild(new Panel(LIST_WIDTH, height));
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 190, "boardList");
		final rows:Array<Dynamic> = reply == null ? null : (board == FRIENDS ? reply.arrAccounts : reply.entriesArr);
		if (rows == null || rows.length == 0) {
			final text = reply == null && !failed ? "Loading the board..." : failed ? "The board could not be read. Try again in a moment."
				: aroundMe ? "You are not on this board yet." : "Nobody is on this board yet.";
			Ui.paragraph(box, text, Ui.PAD, Ui.PAD, LIST_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK_MUTED, "boardNotice");
			return;
		}
		if (first >= rows.length)
			first = 0;
		final last = Std.int(Math.min(rows.length, first + ROWS_SHOWN));
		invites = 0;
		for (i in first...last)
			row(box, rows[i], i, Ui.PAD + (i - first) * ROW_HEIGHT);
		if (rows.length > ROWS_SHOWN)
			pages(rows.length, last);
		if (notice != "")
			Ui.line(this, notice, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - 100, 400, Look.TEXT_SMALL, Look.GOOD, false, "noticeLine");
	}

	function pages(count:Int, last:Int):Void {
		final holder = new Sprite();
		final earlier = new Button("btnBoardUp", "UP", () -> {
			first = Std.int(Math.max(0, first - ROWS_SHOWN));
			refresh();
		}, 100, 48);
		earlier.enabled = first > 0;
		final later = new Button("btnBoardDown", "DOWN", () -> {
			first += ROWS_SHOWN;
			refresh();
		}, 100, 48);
		later.enabled = last < count;
		Ui.put(holder, earlier, 0, 0);
		Ui.put(holder, later, 110, 0);
		Ui.line(holder, (first + 1) + "-" + last + " OF " + count, 224, 10, 200, Look.TEXT_SMALL, Look.INK_MUTED);
		Ui.put(this, holder, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - 60);
	}

	/** One row: the rank and how it moved, the name, the score; a player's medals, a team's members. **/
	function row(box:Sprite, entry:Dynamic, index:Int, y:Float):Void {
		final plate = new Sprite();
		final mine = Ui.flag(entry.is_player) || Ui.flag(entry.isMe);
		plate.addChild(new Panel(LIST_WIDTH - 2 * Ui.PAD, ROW_HEIGHT - 6, mine ? Look.ACCENT_PRESSED : Look.PANEL_RAISED, 0.9));
		final rank = entry.rank == null ? "-" : Std.string(Ui.number(entry.rank));
		Ui.line(plate, rank, 10, 10, 56, Look.TEXT, Look.INK, true, "rank" + index, "right");
		// On the player's own plate the colours of a climb and a fall would not show.
		final change = Ui.number(entry.rank_change);
		Ui.line(plate, change > 0 ? "+" + change : change < 0 ? Std.string(change) : "", 70, 14, 44, Look.TEXT_SMALL,
			mine ? Look.INK : change > 0 ? Look.GOOD : Look.BAD, true);
		final name = Ui.text(entry.name);
		// A team's badge stands before its name.
		final nameX = board == TEAMS ? 120 + ROW_HEIGHT - 6 : 120;
		if (board == TEAMS)
			Ui.put(plate, TeamBadge.forRow(Ui.text(entry.avatar_path), Ui.number(entry.col1), Ui.number(entry.col2), ROW_HEIGHT - 14), 120,
				4, "rowBadge" + index);
		Ui.line(plate, name != "" ? name : mine ? "YOU" : "A DRIVER", nameX, 10, 320 - nameX, Look.TEXT, Look.INK, mine, "rowName" + index);
		Ui.line(plate, detail(entry), 316, 12, 150, Look.TEXT_SMALL, Look.INK_MUTED, false, "rowDetail" + index, "right");
		profileLink(plate, entry, index, mine);
		action(plate, entry, index);
		Ui.put(box, plate, Ui.PAD, y, "row" + index);
	}

	function detail(entry:Dynamic):String {
		return switch (board) {
			case TEAMS: Ui.grouped(Ui.number(entry.total_rating)) + "  (" + Ui.number(entry.members) + ")";
			case LAPS: Ui.text(entry.fastest_lap);
			case FRIENDS: Ui.grouped(Ui.number(entry.rating)) + "  " + Ui.number(entry.totalGoldMedals) + "/"
				+ Ui.number(entry.totalSilverMedals) + "/" + Ui.number(entry.totalBronzeMedals);
			default: Ui.grouped(Ui.number(entry.rating)) + "  " + Ui.number(entry.gold) + "/" + Ui.number(entry.silver) + "/"
				+ Ui.number(entry.bronze);
		}
	}

	/** A player's rank and name open that player's profile; the player's own row, the player's own. **/
	function profileLink(plate:Sprite, entry:Dynamic, index:Int, mine:Bool):Void {
		final credential = Ui.text(entry.credential);
		if (board == TEAMS || (!mine && credential == ""))
			return;
		final link = Ui.pressable(310, ROW_HEIGHT - 6, () -> Ui.openProfile(mine ? "" : credential));
		Ui.put(plate, link, 0, 0, "rowProfile" + index);
	}

	/** A team's row opens the team; another player's row on a player board may be invited into the player's team. **/
	function action(plate:Sprite, entry:Dynamic, index:Int):Void {
		final x = LIST_WIDTH - 2 * Ui.PAD - SMALL_BUTTON - 6;
		if (board == TEAMS) {
			final clanId = Ui.text(entry.clan_id);
			Ui.put(plate, new Button("btnTeam" + index, "VIEW", () -> {
				Natives.call.CBTeam_TeamView_InitTeamInfo({invitation_id: "", clan_id: clanId, get_members: true});
				Ui.go(MultiPlayer.TEAM_VIEW);
			}, SMALL_BUTTON, 40), x, 3);
			return;
		}
		final member = board == FRIENDS && (Ui.flag(entry.isMemberToPlayersTeam) || Ui.flag(entry.hasInviteRunning));
		if (board == LAPS || member || Ui.flag(entry.is_player) || Ui.flag(entry.isMe) || Natives.call.CBMenu_Team_HasClan() != true)
			return;
		final credential = Ui.text(entry.credential);
		final invite = new Button("btnInvite" + invites++, "INVITE", () -> {
			Natives.call.CBMenu_TeamInvites_ClanInvitePlayer(credential);
			notice = "Sending the invitation...";
			refresh();
		}, SMALL_BUTTON, 40, Look.GOOD);
		invite.enabled = Natives.call.CBTeam_IsRequestRunning(10, credential) != true;
		Ui.put(plate, invite, x, 3);
	}

	/** What the board's ranks win: one line per group of ranks. **/
	function prizes():Void {
		final side = new Sprite();
		final list:Array<Dynamic> = reply == null || board == FRIENDS ? null : reply.prizesArr;
		final count = list == null ? 0 : list.length;
		final height = 80 + Math.max(1, count) * 36;
		side.addChild(new Panel(PRIZES_WIDTH, Math.min(height, 520)));
		Ui.line(side, "PRIZES", Ui.PAD, 14, PRIZES_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.ACCENT, true);
		if (count == 0)
			Ui.line(side, board == FRIENDS ? "Friends race for fun." : "No prizes this time.", Ui.PAD, 56, PRIZES_WIDTH - 2 * Ui.PAD,
				Look.TEXT_SMALL, Look.INK_MUTED, false, "noPrizes");
		for (i in 0...Std.int(Math.min(count, 12))) {
			final prize:Dynamic = list[i];
			Ui.line(side, Ui.text(prize.group_num), Ui.PAD, 56 + i * 36, 110, Look.TEXT_SMALL, Look.INK, true, "prizeRanks" + i);
			Ui.line(side, prizeText(Ui.number(prize.prize_amount), Ui.number(prize.prize_type)), Ui.PAD + 110, 56 + i * 36,
				PRIZES_WIDTH - 2 * Ui.PAD - 110, Look.TEXT_SMALL, Look.GOOD, false, "prize" + i, "right");
		}
		Ui.put(this, side, Look.STAGE_WIDTH - PRIZES_WIDTH - Ui.MARGIN, Ui.TOP + 190, "prizePanel");
	}

	static function prizeText(amount:Int, kind:Int):String {
		return Ui.grouped(amount) + (kind == COINS ? " COINS" : kind == CASH ? " CASH" : " PRIZE");
	}

	function moveTrack(step:Int):Void {
		final count = tracks().length;
		if (count == 0)
			return;
		trackIndex = (trackIndex + step + count) % count;
		ask();
	}

	function tracks():Array<Dynamic> {
		final answer:Dynamic = Natives.call.CBMenu_LB_GetAllTracksId();
		final ids:Array<Dynamic> = answer == null ? null : answer.tracksIdArr;
		return ids == null ? [] : ids;
	}

	function currentTrack():Int {
		final ids = tracks();
		return ids.length == 0 ? -1 : Ui.number(ids[trackIndex % ids.length]);
	}

	static function hasFriends():Bool return Reflect.field(Natives.call, "CBMenu_LB_FriendsInfoGet") != null;
}
