import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.Panel;

/** The friends list of the bar, "pop_up_Friends": the friends and bots to hire as crew members (kind 0), the friends
	to hire for a mechanic job (kind 1), and the Facebook friends who do not play, to tick and invite (kind 2). The
	game opens it with `showList` and tells it when the friends to invite have come. **/
class FriendsList extends Sprite {
	public static inline var CREW = 0;
	public static inline var MECHANIC = 1;
	public static inline var INVITE = 2;

	static inline var WIDTH = 900;
	static inline var HEIGHT = 600;
	static inline var ROW = 64;
	static inline var ROWS = 6;
	static inline var LIST_TOP = 84;
	static inline var BAR_MOVIE = 3;

	final content = new Sprite();
	var kind = -1;
	var first = 0;

	public function new() {
		super();
		name = "pop_up_Friends";
		x = (Look.STAGE_WIDTH - WIDTH) / 2;
		y = (Look.STAGE_HEIGHT - HEIGHT) / 2;
		addChild(new Panel(WIDTH, HEIGHT, Look.PANEL, 0.97));
		addChild(content);
		visible = false;
	}

	@:keep public function showList(listKind:Int):Void {
		if (!visible)
			Natives.call.CBSetModal(BAR_MOVIE);
		kind = listKind;
		first = 0;
		visible = true;
		Natives.call.CBHireInviteFriendsListShown();
		if (kind == INVITE) {
			Natives.call.CBInviteFriendsMenuShown();
			if (Natives.call.CBIsInviteFriendsDataLoaded() == true)
				onInviteFriendsDataLoad();
			else
				draw("Asking Facebook for your friends...");
		} else {
			draw("");
		}
	}

	@:keep public function hideList():Void {
		if (!visible)
			return;
		if (kind == INVITE)
			Natives.call.CBOnFocusOutInviteFriendMenu();
		visible = false;
		kind = -1;
		Natives.call.CBHireInviteFriendsListHiden();
		Natives.call.CBReleaseModal(BAR_MOVIE);
	}

	@:keep public function onInviteFriendsDataLoad():Void {
		if (kind != INVITE)
			return;
		Natives.call.CBInitFriendItems();
		draw("");
	}

	@:keep public function onInviteFriendsDataFailed():Void {
		if (kind == INVITE)
			draw("Your Facebook friends could not be read. Try again later.");
	}

	/** A friend's day of rest has ended: the list shows it free again. **/
	@:keep public function onFriendCDTimeFinish():Void {
		if (visible && kind != INVITE)
			draw("");
	}

	function draw(message:String):Void {
		while (content.numChildren > 0)
			content.removeChildAt(0);
		final titles = ["HIRE A FRIEND", "A FRIEND FOR THE MECHANIC", "INVITE FRIENDS"];
		put(new Label(titles[kind], WIDTH - 200, Look.TEXT_LARGE, Look.ACCENT, "left", true, true), 24, 20);
		put(new Button("btnCloseFriends", "X", hideList, 56, 56, Look.INK_MUTED), WIDTH - 56 - 12, 12);
		if (message != "") {
			put(new Label(message, WIDTH - 48, Look.TEXT, Look.INK, "center"), 24, HEIGHT / 2 - 30, "friendsMessage");
			return;
		}
		if (kind == INVITE)
			drawInvite();
		else
			drawHire();
	}

	function drawHire():Void {
		final data:Dynamic = kind == CREW ? Natives.call.CBGetHireFriendsData() : Natives.call.CBGetFriendsForMechanicData();
		final cooldowns:Dynamic = kind == CREW ? Natives.call.CBGetCrewFriendsCooldowns()
			: Natives.call.CBGetMechanicFriendsCooldowns();
		final friends:Array<Dynamic> = data == null ? [] : data.arrFriends;
		final times:Array<Dynamic> = cooldowns == null ? [] : cooldowns.arrayFriendsCDs;
		if (friends.length == 0)
			put(new Label("No friend plays yet: invite some!", WIDTH - 48, Look.TEXT, Look.INK_MUTED, "center"), 24, 200);
		for (row in 0...Std.int(Math.min(ROWS, friends.length - first))) {
			final i = first + row;
			final remaining = i < times.length ? Std.int(times[i].timeRemaining) : 0;
			put(hireRow(friends[i], remaining, i), 24, LIST_TOP + row * (ROW + 6));
		}
		drawPaging(friends.length);
		if (kind == CREW)
			put(new Button("btnInviteFriends", "INVITE FRIENDS", () -> showList(INVITE), 300, 64), 24, HEIGHT - 64 - 20);
	}

	function hireRow(friend:Dynamic, remaining:Int, index:Int):Sprite {
		final row = new Sprite();
		final width = WIDTH - 48;
		row.addChild(new Panel(width, ROW, Look.PANEL_RAISED, 1.0));
		final bot = friend.isBot == true;
		// A friend whose profile has no name yet is still a friend.
		final name:String = friend.friendName == null || friend.friendName == "" ? "A FRIEND" : friend.friendName;
		row.addChild(at(new Label(name, 420, Look.TEXT, Look.INK, "left", true, true), 16, 16));
		row.addChild(at(new Label("LEVEL " + Std.int(friend.level), 140, Look.TEXT_SMALL, Look.INK_MUTED), 450, 22));
		if (bot) {
			final currency = Std.int(friend.botPriceType) == 0 ? " COINS" : " CASH";
			row.addChild(at(new Button("btnBuyBot" + index, "BUY " + Std.int(friend.botPrice) + currency, () -> buyBot(friend),
				240, ROW - 12), width - 246, 6));
		} else if (friend.canBeHired == true) {
			row.addChild(at(new Button("btnHireFriend" + index, "HIRE", () -> hire(friend), 240, ROW - 12, Look.GOOD),
				width - 246, 6));
		} else {
			row.addChild(at(new Label(restText(remaining), 240, Look.TEXT_SMALL, Look.INK_MUTED, "right", true), width - 256,
				22, "friendRest" + index));
		}
		row.name = "friendRow" + index;
		return row;
	}

	static function restText(seconds:Int):String {
		if (seconds <= 0)
			return "BACK SOON";
		final hours = Std.int(seconds / 3600);
		final minutes = Std.int((seconds % 3600) / 60);
		return "RESTS " + hours + "H " + (minutes < 10 ? "0" : "") + minutes + "M";
	}

	function hire(friend:Dynamic):Void {
		if (kind == CREW) {
			final item:Dynamic = Natives.call.CBGetClickedCrewItem();
			Natives.call.CBRetrieveHireFriendData(item, friend);
			Natives.call.CBRefreshCrew();
		} else {
			Natives.call.CBHireFriendForMechanic(friend.idx);
			Natives.call.CBRefreshMechanic();
		}
		hideList();
	}

	function buyBot(friend:Dynamic):Void {
		final item:Dynamic = Natives.call.CBGetClickedCrewItem();
		if (Natives.call.CBBuyBot(item, friend.idx, friend.credential) != true)
			return;
		Natives.call.CBRetrieveHireFriendData(item, friend);
		Natives.call.CBRefreshCrew();
		hideList();
	}

	function drawInvite():Void {
		final data:Dynamic = Natives.call.CBGetPlayerListData();
		final friends:Array<Dynamic> = data == null ? [] : data.arrFriends;
		if (friends.length == 0)
			put(new Label("Every friend plays already.", WIDTH - 48, Look.TEXT, Look.INK_MUTED, "center"), 24, 200);
		for (row in 0...Std.int(Math.min(ROWS, friends.length - first))) {
			final friend = friends[first + row];
			put(inviteRow(friend), 24, LIST_TOP + row * (ROW + 6));
		}
		drawPaging(friends.length);
		final ticked = Std.int(Natives.call.CBGetSelectedFriendsToInviteCount());
		final all = Natives.call.CBAreAllFriendsSelectedForInvite() == true;
		final bottom = HEIGHT - 64 - 20;
		put(new Button("btnSelectAll", all ? "NONE" : "ALL", () -> {
			if (all)
				Natives.call.CBFriendItemsSelectNone();
			else
				Natives.call.CBFriendItemsSelectAll();
			draw("");
		}, 180, 64), 24, bottom);
		put(new Label(ticked + " CHOSEN", 200, Look.TEXT, Look.INK, "left", true), 224, bottom + 18, "invitedCount");
		final send = new Button("btnSendInvites", "INVITE", () -> {
			Natives.call.CBFriendInvite();
			hideList();
		}, 240, 64, Look.GOOD);
		send.enabled = ticked > 0;
		put(send, WIDTH - 240 - 24, bottom);
	}

	function inviteRow(friend:Dynamic):Sprite {
		final index = Std.int(friend.nIndex);
		final row = new Sprite();
		final width = WIDTH - 48;
		final marked = Natives.call.CBIsFriendMarked(index) == true;
		row.addChild(new Panel(width, ROW, marked ? Look.ACCENT_PRESSED : Look.PANEL_RAISED, 1.0));
		row.addChild(at(new Label(friend.sPlayerFullName, 560, Look.TEXT, Look.INK, "left", true, true), 16, 16));
		row.addChild(at(new Button("btnMark" + index, marked ? "CHOSEN" : "CHOOSE", () -> {
			Natives.call.CBFriendItemClickedAtIndex(index);
			draw("");
		}, 200, ROW - 12, marked ? Look.GOOD : Look.ACCENT), width - 206, 6));
		row.name = "inviteRow" + index;
		return row;
	}

	function drawPaging(count:Int):Void {
		if (count <= ROWS)
			return;
		final y = HEIGHT - 64 - 20;
		put(new Button("btnFriendsUp", "<", () -> {
			first = Std.int(Math.max(0, first - ROWS));
			draw("");
		}, 64, 64), WIDTH / 2 - 80, y);
		put(new Button("btnFriendsDown", ">", () -> {
			if (first + ROWS < count)
				first += ROWS;
			draw("");
		}, 64, 64), WIDTH / 2 + 16, y);
	}

	function put(child:Sprite, px:Float, py:Float, ?childName:String):Void {
		if (childName != null)
			child.name = childName;
		content.addChild(at(child, px, py));
	}

	static function at(child:Sprite, px:Float, py:Float, ?childName:String):Sprite {
		if (childName != null)
			child.name = childName;
		child.x = px;
		child.y = py;
		return child;
	}
}
