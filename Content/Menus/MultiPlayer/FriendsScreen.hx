import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Look;
import kit.Panel;

/** The friends, over the showroom: their ranking by rating with the player among them, or the friend with the most
	medals on each track. A friend's row opens the friend's profile. **/
class FriendsScreen extends Screen {
	static inline var LIST_WIDTH = 440;
	static inline var ROWS_SHOWN = 5;
	static inline var ROW_GAP = 6;
	static inline var TAB_WIDTH = 180;
	static inline var TAB_HEIGHT = 48;
	/** `CBMenuFriendsGetData`'s modes. **/
	static inline var RANKING = 0;
	static inline var TRACK_LEADERS = 1;

	var mode = RANKING;
	var first = 0;

	public function new() super("menu_mp_friends");

	override function build():Void {
		Ui.title(this, "FRIENDS");
		tabs();
		final data:Dynamic = Natives.call.CBMenuFriendsGetData(mode);
		final rows:Array<Dynamic> = data == null ? null : data.arrAccounts;
		list(rows == null ? [] : rows);
		Ui.back(this);
	}

	function tabs():Void {
		final bar = new Sprite();
		final names = [["tabRanking", "RANKING"], ["tabTracks", "BY TRACK"]];
		for (i in 0...names.length) {
			final tab = new Button(names[i][0], names[i][1], () -> {
				mode = i == 0 ? RANKING : TRACK_LEADERS;
				first = 0;
				refresh();
			}, TAB_WIDTH, TAB_HEIGHT, mode == i ? Look.ACCENT : Look.INK_MUTED);
			Ui.put(bar, tab, i * (TAB_WIDTH + Look.GAP), 0);
		}
		Ui.put(this, bar, Ui.MARGIN, Ui.TOP + 70, "tabs");
	}

	function list(rows:Array<Dynamic>):Void {
		final box = new Sprite();
		final height = ROWS_SHOWN * (Ui.ROW_HEIGHT + ROW_GAP) + 2 * Ui.PAD;
		box.addChild(new Panel(LIST_WIDTH, height));
		if (rows.length == 0)
			Ui.paragraph(box, mode == RANKING ? "No friends yet. Log in to a social network to race your friends." : "There are no tracks.",
				Ui.PAD, Ui.PAD, LIST_WIDTH - 2 * Ui.PAD, Look.TEXT, Look.INK_MUTED, "noFriends");
		if (first >= rows.length)
			first = 0;
		final last = Std.int(Math.min(rows.length, first + ROWS_SHOWN));
		for (i in first...last)
			if (rows[i] != null) {
				final y = Ui.PAD + (i - first) * (Ui.ROW_HEIGHT + ROW_GAP);
				if (mode == RANKING)
					friend(box, rows[i], i, y);
				else
					trackLeader(box, rows[i], i, y);
			}
		Ui.put(this, box, Ui.MARGIN, Ui.TOP + 70 + TAB_HEIGHT + Look.GAP, "friendList");
		if (rows.length > ROWS_SHOWN)
			pages(rows.length, last);
	}

	function pages(count:Int, last:Int):Void {
		final bar = new Sprite();
		final earlier = new Button("btnEarlier", "UP", () -> {
			first = Std.int(Math.max(0, first - ROWS_SHOWN));
			refresh();
		}, 100, TAB_HEIGHT);
		earlier.enabled = first > 0;
		final later = new Button("btnLater", "DOWN", () -> {
			first += ROWS_SHOWN;
			refresh();
		}, 100, TAB_HEIGHT);
		later.enabled = last < count;
		Ui.put(bar, earlier, 0, 0);
		Ui.put(bar, later, 110, 0);
		Ui.put(this, bar, Ui.MARGIN + Ui.BACK_WIDTH + Look.GAP, Ui.BOTTOM - TAB_HEIGHT - 12);
	}

	/** A friend's place, name (as the friend wrote it), rating and medals, and whether the friend is in the player's
		team or invited to it. **/
	function friend(box:Sprite, account:Dynamic, index:Int, y:Float):Void {
		final isMe = Ui.flag(account.isMe);
		final profileIndex = Ui.number(account.profileIndex);
		final plate = row(box, "friend" + index, y, isMe, () -> view(profileIndex, isMe));
		final width = LIST_WIDTH - 2 * Ui.PAD;
		Ui.line(plate, Std.string(Ui.number(account.rank)), 10, 14, 44, Look.TEXT_LARGE, Look.ACCENT, true, null, "center");
		final name = Ui.text(account.name);
		Ui.line(plate, isMe ? (name == "" ? "YOU" : name + " (YOU)") : (name == "" ? "A RACER" : name), 64, 4, width - 200, Look.TEXT,
			Look.INK, true,
			"friendName" + index);
		Ui.line(plate, "RATING " + Ui.number(account.rating), width - 150, 4, 140, Look.TEXT_SMALL, Look.INK, true, null, "right");
		final team = Ui.flag(account.isMemberToPlayersTeam) ? "TEAM MATE" : Ui.flag(account.hasInviteRunning) ? "INVITED" : "";
		final teamWidth = team == "" ? 0 : 110;
		Ui.line(plate, Ui.medals(Ui.number(account.totalGoldMedals), Ui.number(account.totalSilverMedals),
			Ui.number(account.totalBronzeMedals)), 64, 34, width - 76 - teamWidth, Look.TEXT_SMALL, Look.INK_MUTED);
		if (team != "")
			Ui.line(plate, team, width - teamWidth - 10, 36, teamWidth, 14, Look.GOOD, true, null, "right");
	}

	/** A track and the friend with the most medals on it, if any. **/
	function trackLeader(box:Sprite, leader:Dynamic, index:Int, y:Float):Void {
		final profileIndex = Ui.number(leader.profileIndex);
		final isMe = Ui.flag(leader.isMe);
		final plate = row(box, "trackLeader" + index, y, isMe, profileIndex < 0 ? null : () -> view(profileIndex, isMe));
		final width = LIST_WIDTH - 2 * Ui.PAD;
		final track = Ui.trackName(Ui.number(leader.trackId));
		Ui.line(plate, track.toUpperCase(), 12, 4, width - 24, Look.TEXT, Look.INK, true, "trackName" + index);
		if (profileIndex < 0) {
			Ui.line(plate, "No friend has a medal here yet.", 12, 34, width - 24, Look.TEXT_SMALL, Look.INK_MUTED);
			return;
		}
		final name = Ui.text(leader.name);
		Ui.line(plate, (isMe ? "YOU" : name == "" ? "A RACER" : name) + "   " + Ui.medals(Ui.number(leader.totalGoldMedals),
			Ui.number(leader.totalSilverMedals), Ui.number(leader.totalBronzeMedals)), 12, 34, width - 24, Look.TEXT_SMALL,
			Look.ACCENT, false, "leaderName" + index);
	}

	function row(box:Sprite, name:String, y:Float, mine:Bool, onPress:Null<Void->Void>):Sprite {
		final width = LIST_WIDTH - 2 * Ui.PAD;
		final plate = onPress == null ? new Sprite() : Ui.pressable(width, Ui.ROW_HEIGHT, onPress);
		plate.addChildAt(new Panel(width, Ui.ROW_HEIGHT, mine ? Look.ACCENT_PRESSED : Look.PANEL_RAISED, 0.9), 0);
		Ui.put(box, plate, Ui.PAD, y, name);
		return plate;
	}

	/** The player's own row opens the player's profile, any other the friend's, which the game then reads. **/
	function view(profileIndex:Int, isMe:Bool):Void {
		if (isMe) {
			Ui.go(MultiPlayer.MY_PROFILE);
			return;
		}
		Natives.call.CBMenuFriendsSetProfileToView(profileIndex);
		Ui.go(MultiPlayer.FRIEND_PROFILE);
	}
}
