import boot.Natives;
import flash.display.Sprite;
import kit.Button;
import kit.Label;
import kit.Look;
import kit.MenuRoot;
import kit.Panel;

/** The currency bar over the menus: coins, cash, stars and the player's name, with back, achievements and shop
	buttons; and the pop-up windows and notices of the whole game, which stay up whether the bar shows or not. The
	achievements open over the screen below. **/
class FreemiumBar extends MenuRoot {
	static inline var HEIGHT = 64;
	static inline var NOTICE_FRAMES = 90;
	/** This movie's slot in the game: while a pop-up is open, it takes every press. **/
	static inline var BAR_MOVIE = 3;
	/** The game's keyboard for the player's name, and the pop-up that asks for it. **/
	static inline var NAME_KEYBOARD = 1;
	static inline var ENTER_NAME = "enter_name";
	static inline var NAME_HINT = "Type 3 to 17 letters, then press Return or OK.";

	final bar = new Sprite();
	final coins = new Label("", 150, Look.TEXT, Look.ACCENT, "left", true, true);
	final cash = new Label("", 110, Look.TEXT, Look.GOOD, "left", true, true);
	final stars = new Label("", 70, Look.TEXT, Look.INK, "left", true, true);
	final playerName = new Label("", 210, Look.TEXT, Look.INK_MUTED, "right", false, true);
	/** Stands in for the name until the player has one. **/
	final nameButton:Button;
	final backHolder = new Sprite();
	final back:Button;
	final shop:Button;
	final achievementsButton:Button;
	var achievements:AchievementList = null;
	/** Under the pop-ups, so that a notice or a pop-up shows over the list. **/
	final listHolder = new Sprite();
	final popups = new Sprite();
	final notice = new Sprite();
	final noticeText = new Label("", 560, Look.TEXT, Look.INK, "center", true, true);
	final open:Array<PopUp> = [];
	/** The team pop-ups, which the game and the multiplayer movie open by their names. **/
	final teamCreate = new TeamCreatePopUp();
	final teamInvites = new TeamInvitesPopUp();
	final friends = new FriendsList();

	var layout = "full";
	var noticeFrames = 0;
	var buttonsDisabled = false;
	var enteredName = "";

	public function new() {
		super();
		bar.name = "bar";
		bar.addChild(new Panel(Look.STAGE_WIDTH, HEIGHT, Look.PANEL, Look.PANEL_ALPHA));
		back = new Button("mc_btn_back", "BACK", () -> callGame("CBFreemiumBarBackBtnClicked"), 120, HEIGHT - 12);
		put(backHolder, back, 6, 6);
		put(bar, label("COINS"), 136, 4);
		put(bar, coins, 136, 26, "coins");
		put(bar, label("CASH"), 296, 4);
		put(bar, cash, 296, 26, "cash");
		put(bar, label("STARS"), 416, 4);
		put(bar, stars, 416, 26, "stars");
		achievementsButton = new Button("btnAchievements", "ACHIEVEMENTS", openAchievements, 190, HEIGHT - 12);
		put(bar, achievementsButton, 494, 6);
		put(bar, playerName, 694, 20, "playerName");
		nameButton = new Button("btnEnterName", "YOUR NAME", ShowEnterNamePopUp, 200, HEIGHT - 12, Look.INK_MUTED);
		put(bar, nameButton, 700, 6);
		nameButton.visible = false;
		shop = new Button("btnShop", "SHOP", () -> callGame("CBFreemiumBarQZXClicked"), 110, HEIGHT - 12);
		put(bar, shop, Look.STAGE_WIDTH - 110 - 6, 6);
		addChild(bar);
		// The game finds the back button at "cont_back.mc_btn_back" from the root; it shows with the bar.
		put(this, backHolder, 0, 0, "cont_back");

		listHolder.name = "lists";
		addChild(listHolder);
		// The friends list stands under the pop-ups, so that a log-in that it starts shows over it.
		addChild(friends);
		popups.name = "popups";
		addChild(popups);
		addChild(teamCreate);
		addChild(teamInvites);
		notice.name = "notice";
		notice.addChild(new Panel(600, 64, Look.PANEL_RAISED, 1.0));
		put(notice, noticeText, 20, 16);
		put(this, notice, (Look.STAGE_WIDTH - 600) / 2, HEIGHT + Look.GAP);
		notice.visible = false;
		addEventListener(flash.events.Event.ENTER_FRAME, _ -> stepNotice());
		refreshButtons();
	}

	// The bar.

	@:keep public function set_freemium_bar_data(data:Dynamic):Void {
		if (data == null)
			return;
		coins.text = data.sCoins;
		cash.text = data.sCash;
		stars.text = data.sStars;
		playerName.text = data.sPlayerName;
		nameButton.visible = data.sPlayerName == "";
	}

	@:keep public function initFreemiumBar():Void set_freemium_bar_data(Natives.call.CBCgetFreemiumBarData());

	@:keep public function toggleFreemiumBarVisibility(shown:Bool):Void {
		visible = true;
		bar.visible = shown;
		refreshButtons();
		if (!shown)
			closeAchievements();
	}

	/** "full", "carselect" or "mainmenu". **/
	@:keep public function SetFreemiumBarType(type:String):Void {
		layout = type;
		refreshButtons();
	}

	/** A new screen closes the achievements, which belong to the one that they were opened over. **/
	@:keep public function callFreemiumBarOnNewMenu(menuId:Int):Void {
		closeAchievements();
		refreshButtons();
	}

	@:keep public function setDisabledShopButton(disabled:Bool):Bool {
		shop.enabled = !disabled && !buttonsDisabled;
		return shop.enabled;
	}

	@:keep public function disableAllFreemiumBarButtons(disabled:Bool):Void {
		buttonsDisabled = disabled;
		back.enabled = shop.enabled = achievementsButton.enabled = !disabled;
	}

	/** The keyboard's text for the player's name; when not editing, the player has pressed Return. **/
	@:keep public function updateUserName(text:String, editing:Bool):Void {
		if (find(ENTER_NAME) == null)
			return;
		// A refused name keeps its reason on show until the player types again.
		final changed = text != enteredName;
		enteredName = text;
		if (!editing)
			acceptName();
		else if (changed)
			showEnterName(NAME_HINT);
	}

	@:keep public function updateTeamName(text:String, editing:Bool):Void teamCreate.updateName(text, editing);

	/** Back closes the newest pop-up through its negative action, else the friends list, else the achievements, else
		the bar passes it on. **/
	@:keep override public function goBack():Void {
		if (closeTeamPopUp())
			return;
		if (open.length > 0)
			open[open.length - 1].negative();
		else if (friends.visible)
			friends.hideList();
		else if (achievements != null)
			closeAchievements();
		else
			Natives.call.CBHideMenu();
	}

	/** The desktop's Escape key: the newest pop-up's negative action, else the achievements' close, else the back
		button where the bar shows it. False when none is there. **/
	@:keep public function onBackKey():Bool {
		if (closeTeamPopUp())
			return true;
		if (open.length > 0) {
			open[open.length - 1].negative();
			return true;
		}
		if (friends.visible) {
			friends.hideList();
			return true;
		}
		if (achievements != null) {
			closeAchievements();
			return true;
		}
		if (!visible || !backHolder.visible || !back.visible || !back.enabled)
			return false;
		callGame("CBFreemiumBarBackBtnClicked");
		return true;
	}

	/** The newest of the team pop-ups that is open; false when neither is. **/
	function closeTeamPopUp():Bool {
		if (teamInvites.isOpen())
			teamInvites.close();
		else if (teamCreate.isOpen())
			teamCreate.close();
		else
			return false;
		return true;
	}

	// The player's achievements.

	function openAchievements():Void {
		if (achievements != null || buttonsDisabled || !bar.visible)
			return;
		achievements = new AchievementList(closeAchievements);
		listHolder.addChild(achievements);
		Natives.call.CBSetModal(BAR_MOVIE);
	}

	function closeAchievements():Void {
		if (achievements == null)
			return;
		listHolder.removeChild(achievements);
		achievements = null;
		Natives.call.CBReleaseModal(BAR_MOVIE);
	}

	// The pop-up manager.

	@:keep public function CreateNewPopUp(name:String, type:Int):Void {
		DeletePopup(name);
		final popup = new PopUp(name, type);
		popup.onClose = () -> DeletePopup(name);
		open.push(popup);
		popups.addChild(popup);
		Natives.call.CBSetModal(BAR_MOVIE);
	}

	// What other movies reach through the game's callbacks. The bar has no use for the caller's number.

	@:keep public function PopupManager_CreateNewPopUp(caller:Int, name:String, type:Int):Void CreateNewPopUp(name, type);

	@:keep public function PopupManager_ApplyUserState(name:String, state:Dynamic):Void UpdatePopupState(name, state);

	@:keep public function PopupManager_SetPopupUserData(name:String, data:Dynamic):Void {
		final popup = find(name);
		if (popup != null)
			popup.userData = data;
	}

	@:keep public function PopUpManager_GetPopupUserData(name:String):Dynamic {
		final popup = find(name);
		return popup != null ? popup.userData : null;
	}

	@:keep public function UpdatePopupState(name:String, state:Dynamic):Void {
		final popup = find(name);
		if (popup != null && state != null && !popup.update(state))
			DeletePopup(name);
	}

	@:keep public function DeletePopup(name:String):Void {
		final popup = find(name);
		if (popup == null)
			return;
		open.remove(popup);
		popups.removeChild(popup);
		Natives.call.CBReleaseModal(BAR_MOVIE);
	}

	@:keep public function PopupManager_PopUpExist(name:String):Bool return find(name) != null;

	@:keep public function GetActivePopupsCount():Int return open.length;

	// The bar's own pop-ups and notices.

	@:keep public function ShowPopUpNEC(missing:Int, value:Int):Void {
		message("nec", "NOT ENOUGH COINS", "You need " + missing + " more coins.");
	}

	@:keep public function ShowPopUpNotEnoughCash(missing:Int):Void {
		message("nec_cash", "NOT ENOUGH CASH", "You need " + missing + " more cash.");
	}

	@:keep public function NEC_Close():Void DeletePopup("nec");

	@:keep public function ShowRateGamePopUp():Void {}

	@:keep public function ShowInfoPopup(text:String):Void message("info", "", text);

	@:keep public function ShowAchievement(index:Int):Void {
		final params:Dynamic = Natives.call.CBGGetAchievmentParams(index);
		final title = params == null ? "" : Std.string(params.title);
		showNotice(title == "" ? "ACHIEVEMENT UNLOCKED" : "ACHIEVEMENT: " + title);
	}

	@:keep public function ShowNotification(kind:Int):Void {
		final texts = ["PHOTO NOT POSTED", "PHOTO POSTED", "REQUEST NOT SENT", "INVITATIONS SENT"];
		if (kind >= 0 && kind < texts.length)
			showNotice(texts[kind]);
	}

	@:keep public function ShowEnterNamePopUp():Void {
		if (find(ENTER_NAME) != null)
			return;
		enteredName = "";
		CreateNewPopUp(ENTER_NAME, 1);
		showEnterName(NAME_HINT);
		Natives.call.CBShowKeyboard(NAME_KEYBOARD, enteredName);
		Natives.call.CBTutorial_TrackProgress("enter_your_name");
	}

	@:keep public function ShowTutotialToolTip(step:Int, menuId:Int):Void {}

	@:keep public function HideTutotialToolTip():Void {}

	@:keep public function ShowAlertbox_Refund(name:String, amount:Int, isCoins:Bool):Void {
		message("refund", "REFUND", name + ": " + amount + (isCoins ? " coins" : " cash") + " returned.");
	}

	function showEnterName(hint:String):Void {
		final popup = find(ENTER_NAME);
		popup.update({
			m_desiredState: PopUp.NORMAL,
			HeaderStateText_state: {m_text: "YOUR NAME"},
			NormalStateText_state: {m_text: (enteredName == "" ? "_" : enteredName) + "\n\n" + hint},
		});
		final ok = new Button("btnOk", "OK", acceptName, 200);
		final cancel = new Button("btnCancel", "LATER", closeEnterName, 200, null, Look.INK_MUTED);
		ok.y = cancel.y = 340 - Look.BUTTON_HEIGHT - 24;
		cancel.x = 640 / 2 - Look.GAP / 2 - 200;
		ok.x = 640 / 2 + Look.GAP / 2;
		popup.addChild(cancel);
		popup.addChild(ok);
		popup.onNegative = closeEnterName;
	}

	/** A name that the game refuses leaves the keyboard open for another. **/
	function acceptName():Void {
		final name:String = Natives.call.CBProfanityFilter_NameTrim(enteredName);
		final refusal = Natives.call.CBProfanityFilter_NameLength(name) != true ? "A name has 3 to 17 letters."
			: Natives.call.CBProfanityFilter_NameProfanity(name) == true ? "Please choose another name." : "";
		if (refusal != "") {
			showEnterName(refusal);
			Natives.call.CBShowKeyboard(NAME_KEYBOARD, enteredName);
			return;
		}
		Natives.call.CBSetPlayerName(name);
		Natives.call.CBGSaveProfile();
		Natives.call.CBTutorial_TrackProgressEnd("enter_your_name");
		closeEnterName();
		initFreemiumBar();
	}

	function closeEnterName():Void {
		Natives.call.CBHideKeyboard();
		DeletePopup(ENTER_NAME);
	}

	/** A pop-up of this movie with an OK button that closes it. **/
	function message(name:String, header:String, text:String):Void {
		CreateNewPopUp(name, 1);
		final popup = find(name);
		popup.update({
			m_desiredState: PopUp.NORMAL,
			HeaderStateText_state: {m_text: header},
			NormalStateText_state: {m_text: text},
		});
		final ok = new Button("btnOk", "OK", () -> DeletePopup(name), 200);
		ok.x = (640 - 200) / 2;
		ok.y = 340 - Look.BUTTON_HEIGHT - 24;
		popup.addChild(ok);
		popup.onNegative = () -> DeletePopup(name);
	}

	function showNotice(text:String):Void {
		noticeText.text = text;
		notice.visible = true;
		noticeFrames = NOTICE_FRAMES;
	}

	function stepNotice():Void {
		if (noticeFrames > 0 && --noticeFrames == 0)
			notice.visible = false;
	}

	function find(name:String):PopUp {
		for (popup in open)
			if (popup.id == name)
				return popup;
		return null;
	}

	/** A button shows only where the game answers it, and the back button only with the bar. The game shows and
		hides the back button itself within that. **/
	function refreshButtons():Void {
		backHolder.visible = bar.visible && layout != "mainmenu"
			&& Reflect.field(Natives.call, "CBFreemiumBarBackBtnClicked") != null;
		shop.visible = Reflect.field(Natives.call, "CBFreemiumBarQZXClicked") != null;
	}

	function callGame(name:String):Void {
		final f:Dynamic = Reflect.field(Natives.call, name);
		if (f != null)
			f();
	}

	static function label(text:String):Label return new Label(text, 160, Look.TEXT_SMALL, Look.INK_MUTED);

	static function put(parent:Sprite, child:Sprite, x:Float, y:Float, ?name:String):Void {
		if (name != null)
			child.name = name;
		child.x = x;
		child.y = y;
		parent.addChild(child);
	}
}
