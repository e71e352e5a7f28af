<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>velmor::ui::MainWindow</name>
    <message>
        <source>&amp;File</source>
        <translation>ファイル(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>開く(&amp;O)...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編集(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>環境設定(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>表示(&amp;V)</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>ズームイン(&amp;I)</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>ズームアウト(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Fit on Screen</source>
        <translation>画面サイズに合わせる(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Actual Pixels</source>
        <translation>100% 表示(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>言語(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>ヘルプ(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About Velmor...</source>
        <translation>Velmor について(&amp;A)...</translation>
    </message>
    <message>
        <source>General</source>
        <translation>一般</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英語</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>日本語</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>環境設定</translation>
    </message>
    <message>
        <source>Hotkeys</source>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>言語</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>名称未設定</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Could not open %1: %2</source>
        <translation>%1 を開けませんでした: %2</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>アップデートがあります</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>後で</translation>
    </message>
    <message>
        <source>Could not open the download link</source>
        <translation>ダウンロードリンクを開けませんでした</translation>
    </message>
    <message>
        <source>Zoom percentage. Type a new value and press Enter.</source>
        <translation>ズーム率。新しい値を入力して Enter を押します。</translation>
    </message>
    <message>
        <source>Layers — Blending</source>
        <translation>レイヤー — 描画モード</translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation>イメージ(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Layer</source>
        <translation>レイヤー(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Type</source>
        <translation>文字(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Select</source>
        <translation>選択範囲(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Filter</source>
        <translation>フィルター(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Plugins</source>
        <translation>プラグイン(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>ウィンドウ(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新規(&amp;N)</translation>
    </message>
    <message>
        <source>Open &amp;Recent File</source>
        <translation>最近使ったファイルを開く(&amp;R)</translation>
    </message>
    <message>
        <source>Open Recent &amp;Folder</source>
        <translation>最近使ったフォルダーを開く(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>別名で保存(&amp;A)...</translation>
    </message>
    <message>
        <source>Export &amp;Flat Image...</source>
        <translation>統合画像を書き出し(&amp;F)...</translation>
    </message>
    <message>
        <source>Page Set&amp;up...</source>
        <translation>ページ設定(&amp;U)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>プリント(&amp;P)...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>閉じる(&amp;C)</translation>
    </message>
    <message>
        <source>Close &amp;All</source>
        <translation>すべて閉じる(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>取り消し(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>やり直し(&amp;R)</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>カット(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Copy Merged</source>
        <translation>結合部分をコピー</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>ペースト(&amp;P)</translation>
    </message>
    <message>
        <source>Free &amp;Transform...</source>
        <translation>自由変形(&amp;T)...</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>すべてを選択(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Clear Selection</source>
        <translation>選択を解除(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Reselect</source>
        <translation>再選択(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Inverse</source>
        <translation>選択範囲を反転(&amp;I)</translation>
    </message>
    <message>
        <source>Edit in &amp;Quick Mask Mode</source>
        <translation>クイックマスクモードで編集(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Grow</source>
        <translation>選択範囲を拡張(&amp;G)</translation>
    </message>
    <message>
        <source>Simi&amp;lar</source>
        <translation>近似色を選択(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Expand...</source>
        <translation>拡張(&amp;E)...</translation>
    </message>
    <message>
        <source>Con&amp;tract...</source>
        <translation>縮小(&amp;T)...</translation>
    </message>
    <message>
        <source>&amp;Border...</source>
        <translation>境界線(&amp;B)...</translation>
    </message>
    <message>
        <source>Load Layer &amp;Transparency</source>
        <translation>レイヤーの透明部分を読み込む(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Stroke Selection</source>
        <translation>選択範囲の境界線を描く(&amp;S)</translation>
    </message>
    <message>
        <source>Define Brush Tip from Selection</source>
        <translation>選択範囲からブラシ先端を定義</translation>
    </message>
    <message>
        <source>&amp;New Layer</source>
        <translation>新規レイヤー(&amp;N)</translation>
    </message>
    <message>
        <source>New &amp;Folder</source>
        <translation>新規フォルダー(&amp;F)</translation>
    </message>
    <message>
        <source>New &amp;Adjustment Layer</source>
        <translation>新規調整レイヤー(&amp;A)</translation>
    </message>
    <message>
        <source>Layer Via &amp;Copy</source>
        <translation>コピーしたレイヤー(&amp;C)</translation>
    </message>
    <message>
        <source>Layer Via Cu&amp;t</source>
        <translation>カットしたレイヤー(&amp;T)</translation>
    </message>
    <message>
        <source>Add Layer &amp;Mask</source>
        <translation>レイヤーマスクを追加(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Edit Layer Mask</source>
        <translation>レイヤーマスクを編集(&amp;E)</translation>
    </message>
    <message>
        <source>Show Mask &amp;Overlay</source>
        <translation>マスクのオーバーレイを表示(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Delete Layer Mask</source>
        <translation>レイヤーマスクを削除(&amp;D)</translation>
    </message>
    <message>
        <source>Link Layer &amp;Mask</source>
        <translation>レイヤーマスクをリンク(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Disable Layer Mask</source>
        <translation>レイヤーマスクを使用しない(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Invert Layer Mask</source>
        <translation>レイヤーマスクを反転(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Apply Layer Mask</source>
        <translation>レイヤーマスクを適用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Edit Adjustment...</source>
        <translation>調整を編集(&amp;E)...</translation>
    </message>
    <message>
        <source>Edit Layer &amp;Styles...</source>
        <translation>レイヤースタイルを編集(&amp;S)...</translation>
    </message>
    <message>
        <source>Copy Layer Style</source>
        <translation>レイヤースタイルをコピー</translation>
    </message>
    <message>
        <source>Paste Layer Style</source>
        <translation>レイヤースタイルをペースト</translation>
    </message>
    <message>
        <source>Delete Layer Style</source>
        <translation>レイヤースタイルを削除</translation>
    </message>
    <message>
        <source>Rasterize</source>
        <translation>ラスタライズ</translation>
    </message>
    <message>
        <source>Rasterize (including layer style)</source>
        <translation>ラスタライズ（レイヤースタイルを含む）</translation>
    </message>
    <message>
        <source>&amp;Duplicate Layer</source>
        <translation>レイヤーを複製(&amp;D)</translation>
    </message>
    <message>
        <source>Merge &amp;Visible to New Layer</source>
        <translation>表示レイヤーを新規レイヤーに結合(&amp;V)</translation>
    </message>
    <message>
        <source>Merge &amp;Down</source>
        <translation>下のレイヤーと結合(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Rename Layer...</source>
        <translation>レイヤー名を変更(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Delete Layer</source>
        <translation>レイヤーを削除(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Fill Layer / Selection</source>
        <translation>レイヤー / 選択範囲を塗りつぶす(&amp;F)</translation>
    </message>
    <message>
        <source>Fill With &amp;Background Color</source>
        <translation>背景色で塗りつぶす(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Clear Layer / Selection</source>
        <translation>レイヤー / 選択範囲を消去(&amp;C)</translation>
    </message>
    <message>
        <source>Flip Layer &amp;Horizontal</source>
        <translation>レイヤーを左右反転(&amp;H)</translation>
    </message>
    <message>
        <source>Flip Layer &amp;Vertical</source>
        <translation>レイヤーを上下反転(&amp;V)</translation>
    </message>
    <message>
        <source>Move Layer &amp;Up</source>
        <translation>レイヤーを上へ(&amp;U)</translation>
    </message>
    <message>
        <source>Move Layer &amp;Down</source>
        <translation>レイヤーを下へ(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Adjustments</source>
        <translation>色調補正(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Levels...</source>
        <translation>レベル補正(&amp;L)...</translation>
    </message>
    <message>
        <source>&amp;Curves...</source>
        <translation>トーンカーブ(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Hue/Saturation...</source>
        <translation>色相・彩度(&amp;H)...</translation>
    </message>
    <message>
        <source>Color &amp;Balance...</source>
        <translation>カラーバランス(&amp;B)...</translation>
    </message>
    <message>
        <source>&amp;Image Size...</source>
        <translation>画像解像度(&amp;I)...</translation>
    </message>
    <message>
        <source>&amp;Canvas Size...</source>
        <translation>カンバスサイズ(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Crop to Selection</source>
        <translation>選択範囲で切り抜き(&amp;C)</translation>
    </message>
    <message>
        <source>Rotate 90 &amp;Clockwise</source>
        <translation>90° 時計回りに回転(&amp;C)</translation>
    </message>
    <message>
        <source>Rotate 90 Counterclockwise</source>
        <translation>90° 反時計回りに回転</translation>
    </message>
    <message>
        <source>&amp;Mode</source>
        <translation>モード(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Scan Legacy Photoshop Plug-ins...</source>
        <translation>旧 Photoshop プラグインをスキャン(&amp;S)...</translation>
    </message>
    <message>
        <source>Legacy Photoshop Plug-ins</source>
        <translation>旧 Photoshop プラグイン</translation>
    </message>
    <message>
        <source>Legacy 8BF plug-ins run on Windows only</source>
        <translation>旧 8BF プラグインは Windows 専用です</translation>
    </message>
    <message>
        <source>Show Selection &amp;Edges</source>
        <translation>選択範囲の境界線を表示(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Rulers</source>
        <translation>定規(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Grid</source>
        <translation>グリッド(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Guides</source>
        <translation>ガイド(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Snap</source>
        <translation>スナップ(&amp;S)</translation>
    </message>
    <message>
        <source>Lock Guides</source>
        <translation>ガイドをロック</translation>
    </message>
    <message>
        <source>Snap &amp;To</source>
        <translation>スナップ先(&amp;T)</translation>
    </message>
    <message>
        <source>Guides</source>
        <translation>ガイド</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>グリッド</translation>
    </message>
    <message>
        <source>Document Bounds and Center</source>
        <translation>ドキュメントの境界と中心</translation>
    </message>
    <message>
        <source>Layer Bounds and Centers</source>
        <translation>レイヤーの境界と中心</translation>
    </message>
    <message>
        <source>Selection Bounds and Center</source>
        <translation>選択範囲の境界と中心</translation>
    </message>
    <message>
        <source>Guide Operations</source>
        <translation>ガイド操作</translation>
    </message>
    <message>
        <source>New Guide...</source>
        <translation>新規ガイド...</translation>
    </message>
    <message>
        <source>New Guide Layout...</source>
        <translation>新規ガイドレイアウト...</translation>
    </message>
    <message>
        <source>Clear Selected Guides</source>
        <translation>選択したガイドを消去</translation>
    </message>
    <message>
        <source>Clear Guides</source>
        <translation>ガイドを消去</translation>
    </message>
    <message>
        <source>Set Screen Size</source>
        <translation>画面サイズを設定</translation>
    </message>
    <message>
        <source>Force Refresh</source>
        <translation>強制再描画</translation>
    </message>
    <message>
        <source>&amp;English</source>
        <translation>英語(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;About Velmor</source>
        <translation>Velmor について(&amp;A)</translation>
    </message>
    <message>
        <source>Float in &amp;Window</source>
        <translation>ウィンドウで浮動(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Dock to Tabs</source>
        <translation>タブにドッキング(&amp;D)</translation>
    </message>
    <message>
        <source>Float A&amp;ll in Windows</source>
        <translation>すべてをウィンドウで浮動(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Consolidate All to Tabs</source>
        <translation>すべてをタブに統合(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>並べて表示(&amp;T)</translation>
    </message>
    <message>
        <source>Ca&amp;scade</source>
        <translation>重ねて表示(&amp;S)</translation>
    </message>
    <message>
        <source>Convert for Smart Filters</source>
        <translation>スマートフィルター用に変換</translation>
    </message>
    <message>
        <source>&amp;Visual Filters &amp;&amp; Looks...</source>
        <translation>ビジュアルフィルターとルック(&amp;V)...</translation>
    </message>
    <message>
        <source>Convert the active layer to a Smart Object for editable filters</source>
        <translation>編集可能なフィルターのためにアクティブレイヤーをスマートオブジェクトに変換します</translation>
    </message>
    <message>
        <source>Preview and apply visual filters and photo looks</source>
        <translation>ビジュアルフィルターとフォトルックをプレビューして適用します</translation>
    </message>
    <message>
        <source>Apply %1 to the active layer</source>
        <translation>アクティブレイヤーに %1 を適用します</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべてを選択</translation>
    </message>
    <message>
        <source>Deselect</source>
        <translation>選択を解除</translation>
    </message>
    <message>
        <source>Reselect</source>
        <translation>再選択</translation>
    </message>
    <message>
        <source>Inverse Selection</source>
        <translation>選択範囲を反転</translation>
    </message>
    <message>
        <source>Grow Selection</source>
        <translation>選択範囲を拡張</translation>
    </message>
    <message>
        <source>Select Similar</source>
        <translation>近似色を選択</translation>
    </message>
    <message>
        <source>Load Layer Transparency</source>
        <translation>レイヤーの透明部分を読み込む</translation>
    </message>
    <message>
        <source>%1 is not available yet.</source>
        <translation>%1 はまだ使用できません。</translation>
    </message>
    <message>
        <source>Legacy plug-in</source>
        <translation>旧プラグイン</translation>
    </message>
    <message>
        <source>Grid Preferences</source>
        <translation>グリッドの環境設定</translation>
    </message>
    <message>
        <source>Layer pixels are locked.</source>
        <translation>レイヤーのピクセルはロックされています。</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>アプリケーション</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>ペン</translation>
    </message>
    <message>
        <source>Grid and Guides</source>
        <translation>グリッドとガイド</translation>
    </message>
    <message>
        <source>Snapping</source>
        <translation>スナップ</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語:</translation>
    </message>
    <message>
        <source>Interface scale:</source>
        <translation>インターフェイスの拡大率:</translation>
    </message>
    <message>
        <source>Check for updates on startup</source>
        <translation>起動時にアップデートを確認</translation>
    </message>
    <message>
        <source>Restart Velmor for the new interface scale to take effect.</source>
        <translation>新しいインターフェイスの拡大率を反映するには Velmor を再起動してください。</translation>
    </message>
    <message>
        <source>Interface Scale</source>
        <translation>インターフェイスの拡大率</translation>
    </message>
    <message>
        <source>&amp;Invert</source>
        <translation>階調の反転(&amp;I)</translation>
    </message>
    <message>
        <source>Warp Transform</source>
        <translation>ワープ変形</translation>
    </message>
    <message>
        <source>View Layer Mask</source>
        <translation>レイヤーマスクを表示</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Open source photo editing. Free forever, no subscriptions.</source>
        <translation>オープンソースの写真編集。ずっと無料、サブスクリプションなし。</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>バージョン %1</translation>
    </message>
    <message>
        <source>Starting workspace...</source>
        <translation>ワークスペースを起動しています...</translation>
    </message>
    <message>
        <source>Velmor is ready.</source>
        <translation>Velmor の準備ができました。</translation>
    </message>
    <message>
        <source>Settings file:</source>
        <translation>設定ファイル:</translation>
    </message>
    <message>
        <source>Open Settings Folder</source>
        <translation>設定フォルダーを開く</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Could not open settings folder.</source>
        <translation>設定フォルダーを開けませんでした。</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>アップデートを確認しています...</translation>
    </message>
    <message>
        <source>Update checks are disabled.</source>
        <translation>アップデートの確認は無効です。</translation>
    </message>
    <message>
        <source>Update available: Velmor %1.</source>
        <translation>アップデートがあります: Velmor %1。</translation>
    </message>
    <message>
        <source>Update available.</source>
        <translation>アップデートがあります。</translation>
    </message>
    <message>
        <source>Velmor is up to date (%1).</source>
        <translation>Velmor は最新です (%1)。</translation>
    </message>
    <message>
        <source>Velmor is up to date.</source>
        <translation>Velmor は最新です。</translation>
    </message>
    <message>
        <source>Update check failed.</source>
        <translation>アップデートの確認に失敗しました。</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>消しゴム</translation>
    </message>
    <message>
        <source>Edit Gradient Stops</source>
        <translation>グラデーションの分岐点を編集</translation>
    </message>
    <message>
        <source>Location %</source>
        <translation>位置 %</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Alpha %</source>
        <translation>アルファ %</translation>
    </message>
    <message>
        <source>Preset...</source>
        <translation>プリセット...</translation>
    </message>
    <message>
        <source>Choose Color...</source>
        <translation>カラーを選択...</translation>
    </message>
    <message>
        <source>Add Stop</source>
        <translation>分岐点を追加</translation>
    </message>
    <message>
        <source>Remove Stop</source>
        <translation>分岐点を削除</translation>
    </message>
    <message>
        <source>Reset to FG/BG</source>
        <translation>描画色 / 背景色に戻す</translation>
    </message>
    <message>
        <source>Choose Gradient Stop Color</source>
        <translation>グラデーションの分岐点のカラーを選択</translation>
    </message>
    <message>
        <source>Photo Looks</source>
        <translation>フォトルック</translation>
    </message>
    <message>
        <source>Blur</source>
        <translation>ぼかし</translation>
    </message>
    <message>
        <source>Sharpen</source>
        <translation>シャープ</translation>
    </message>
    <message>
        <source>Distort</source>
        <translation>変形</translation>
    </message>
    <message>
        <source>Noise</source>
        <translation>ノイズ</translation>
    </message>
    <message>
        <source>Pixelate</source>
        <translation>ピクセレート</translation>
    </message>
    <message>
        <source>Stylize</source>
        <translation>表現手法</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>色調補正</translation>
    </message>
</context>
<context>
    <name>velmor::ui::HotkeyEditorPanel</name>
    <message>
        <source>Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>カラー</translation>
    </message>
    <message>
        <source>Brush</source>
        <translation>ブラシ</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>チャンネル</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>その他</translation>
    </message>
    <message>
        <source>Click to assign</source>
        <translation>クリックして割り当て</translation>
    </message>
    <message>
        <source>Use here instead</source>
        <translation>ここで使う</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Reset All</source>
        <translation>すべてリセット</translation>
    </message>
    <message>
        <source>%1 is already used by %2.</source>
        <translation>%1 は %2 で使われています。</translation>
    </message>
</context>
</TS>
